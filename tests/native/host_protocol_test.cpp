// The shared host protocol against plug-in misbehaviour it must catch: each case is a sequence
// of host calls a faulty plug-in could make, and the faults and trace it must give.
#include "host_protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_natives.h"

namespace {

using host_protocol::HostProtocol;
using Lines = std::vector<std::string>;

// These are compile-time hashes of the natives' names. The host traces these calls by name, while
// a hash it does not know is traced as 16 hex digits.
constexpr std::uint64_t kCash = game_natives::gameNativeHash("GetCashCents");
constexpr std::uint64_t kSetNoticeText = game_natives::gameNativeHash("SetNoticeText");
constexpr std::uint64_t kClearNotice = game_natives::gameNativeHash("ClearNotice");

// Plays both roles the host talks to: a world with fixed answers, and a reporter that keeps every
// trace line and fault in order.
class Recorder : public host_protocol::World, public host_protocol::Reporter {
 public:
  std::int32_t calendarDay() override { return 3; }
  // -2 makes the cash result's low 32 bits 0xFFFFFFFE, which the result-slot test finds beneath
  // the garbage.
  std::int32_t cashCents() override { return -2; }
  std::int32_t playerIndex() override { return 0; }
  void removeCash(std::int32_t) override {}
  void setBounty(std::int32_t, std::int32_t) override {}
  void showNotice(const std::vector<std::string>&) override {}
  void suspend(std::uint32_t) override {}
  void traceLine(const std::string& line) override { lines.push_back(line); }
  void fault(const std::string& message) override { faults.push_back(message); }

  Lines lines;
  Lines faults;
};

// Only their addresses matter: they are two distinct handles for the unregister mismatch.
int module;
int otherModule;

TEST(HostProtocolTest, CatchesEachBreachOfTheHostsContract) {
  const struct {
    const char* name;
    std::function<void(HostProtocol&)> calls;
    Lines faults;
    Lines trace;
  } cases[] = {
      {"unknown native",
       [](HostProtocol& host) {
         // 0x1234 matches no known hash. The call faults but is still traced with its argument.
         host.nativeInit(0x1234);
         host.nativePush64(5);
         host.nativeCall();
       },
       {"unknown native 0x0000000000001234"},
       {"0x0000000000001234(5)"}},
      {"push and call without init",
       [](HostProtocol& host) {
         host.nativePush64(1);
         host.nativeCall();
       },
       {"nativePush64 without nativeInit", "nativeCall without nativeInit"},
       {}},
      {"wait inside a native call",
       [](HostProtocol& host) {
         // The wait faults, but both calls still run, so the trace holds the wait and then the
         // result.
         host.nativeInit(kCash);
         host.scriptWait(0);
         host.nativeCall();
       },
       {"scriptWait between nativeInit and nativeCall of GetCashCents"},
       {"wait 0", "GetCashCents() -> -2"}},
      {"unregister with another handle",
       [](HostProtocol& host) {
         host.scriptRegister(&module, nullptr);
         host.scriptUnregister(&otherModule);
       },
       {"unregister with " + testing::PrintToString(static_cast<void*>(&otherModule)) +
        ", register had " + testing::PrintToString(static_cast<void*>(&module))},
       {"register", "unregister (another handle)"}},
      {"notice text changed before ClearNotice",
       [](HostProtocol& host) {
         // A writable local array, so the overwrite below changes the bytes at the pushed address.
         // The fault quotes the text as it was when set.
         char text[] = "Paid";
         host.nativeInit(kSetNoticeText);
         host.nativePush64(reinterpret_cast<std::uintptr_t>(text));
         host.nativeCall();
         text[0] = 'L';
         host.nativeInit(kClearNotice);
         host.nativeCall();
       },
       {"notice text \"Paid\" changed before ClearNotice returned"},
       {"SetNoticeText(\"Paid\")", "ClearNotice()"}},
      {"notice text outside ASCII",
       [](HostProtocol& host) {
         const char text[] = "Pay\xC3\xA9";
         host.nativeInit(kSetNoticeText);
         host.nativePush64(reinterpret_cast<std::uintptr_t>(text));
         host.nativeCall();
       },
       {"notice text \"Pay\xC3\xA9\" holds bytes outside ASCII"},
       {"SetNoticeText(\"Pay\xC3\xA9\")"}},
  };
  // A fresh recorder and host per case keep one case's faults and pending init out of the next
  // case.
  for (const auto& c : cases) {
    Recorder recorder;
    HostProtocol host(recorder, recorder);
    c.calls(host);
    EXPECT_EQ(recorder.faults, c.faults) << c.name;
    EXPECT_EQ(recorder.lines, c.trace) << c.name;
  }
}

// The returned pointer stays readable after the call. A later wait overwrites the same slot with
// the stale marker without raising a fault, so the result must be read before waiting.
TEST(HostProtocolTest, ResultSlotHoldsGarbageAboveTheResultAndGoesStaleAtTheNextCall) {
  Recorder recorder;
  HostProtocol host(recorder, recorder);
  host.nativeInit(kCash);
  const std::uint64_t* slot = host.nativeCall();
  EXPECT_EQ(*slot, game_natives::kHighGarbage | 0xFFFFFFFE);
  host.scriptWait(0);
  EXPECT_EQ(*slot, game_natives::kStaleSlot);
  EXPECT_TRUE(recorder.faults.empty());
}

}  // namespace
