#include "host/natives.h"
#include "rent/notice.h"
#include "rent/settlement.h"

namespace {

// The incident code the game files a rent bounty under; pushed zero-extended, as it stands.
constexpr std::uint64_t kRentBountyCode = 0xA3BEDE4C;

}  // namespace

void applyRentBounty() {
  const std::int32_t player = invokeNative(Native::GetPlayerIndex, {}, NativeResult::Int32);
  // One reading serves both natives and the text.
  const Cents amount = Debt;
  invokeNative(Native::ReportBountyIncident, {intArgument(player), kRentBountyCode,
                                              intArgument(amount), intArgument(0), intArgument(1)});
  invokeNative(Native::SetPlayerBounty, {intArgument(player), intArgument(amount)});
  const NoticeText bountyText = composeNotice("You have a $", amount, " bounty for unpaid rent.");
  showNotice(bountyText.data());
}
