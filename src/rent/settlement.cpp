#include "rent/settlement.h"

#include <algorithm>
#include <limits>

#include "config/rent_config.h"
#include "host/natives.h"
#include "rent/notice.h"

Cents Debt = 0;
std::int32_t UnpaidDays = 0;

namespace {

constexpr const char* kUnpaidText = "You don't have enough money to pay the rent. Debt increased.";
constexpr const char* kDebtClearedText = "Debt cleared.";

// Debt + rent, held at the bounds of Cents: a wrapped sum would turn a huge debt into a credit.
Cents saturatedSum(Cents debt, Cents rent) {
  const std::int64_t sum = std::int64_t{debt} + rent;
  return static_cast<Cents>(std::clamp<std::int64_t>(sum, std::numeric_limits<Cents>::min(),
                                                     std::numeric_limits<Cents>::max()));
}

}  // namespace

void settleDailyRent() {
  const Cents cash = invokeNative(Native::GetCashCents, {}, NativeResult::Int32);
  const Cents due = saturatedSum(Debt, DailyRent);

  if (cash < due) {
    Debt = due;
    // Cannot overflow: once it reaches BountyAfterDays, at most INT32_MAX, it is reset.
    ++UnpaidDays;
    showNotice(kUnpaidText);
    if (UnpaidDays >= BountyAfterDays) {
      applyRentBounty();
      UnpaidDays = 0;
    }
    return;
  }

  invokeNative(Native::RemoveCash, {intArgument(due)});
  UnpaidDays = 0;
  // The paid text names the day's rent alone, however much debt was taken with it.
  const NoticeText paidText = composeNotice("Paid $", DailyRent, " for daily rent.");
  if (Debt > 0) {
    Debt = 0;
    showNotice(paidText.data(), kDebtClearedText);
  } else {
    showNotice(paidText.data());
  }
}
