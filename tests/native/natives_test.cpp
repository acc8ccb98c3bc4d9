/*
 * Checks how invokeNative hands arguments to the host double and reads its answers. Each 32-bit
 * int is pushed zero-extended into a 64-bit slot and each text is pushed by its address, in the
 * order given. An Int32 result is taken from the slot's low half only. Each test reads back what
 * the double recorded through pushedTo and trace.
 */
#include "host/natives.h"

#include <climits>
#include <cstdint>

#include "plugin_fixture.h"

using NativesTest = PluginTest;

// Worked example: -5000 is 0xFFFFEC78 as 32 bits, and the high half of the push stays zero rather
// than being sign-filled.
TEST_F(NativesTest, IntArgumentsArePushedZeroExtended) {
  const struct {
    std::int32_t value;
    std::uint64_t pushed;
  } cases[] = {
      {0, 0x0000000000000000},     {1, 0x0000000000000001},       {-1, 0x00000000FFFFFFFF},
      {-5000, 0x00000000FFFFEC78}, {INT_MAX, 0x000000007FFFFFFF}, {INT_MIN, 0x0000000080000000},
  };
  for (const auto& c : cases) {
    // Reset so that pushedTo holds only this case's single call.
    host_double::reset();
    invokeNative(Native::RemoveCash, {intArgument(c.value)});
    EXPECT_EQ(host_double::pushedTo("RemoveCash"),
              (std::vector<std::vector<std::uint64_t>>{{c.pushed}}))
        << c.value;
  }
}

TEST_F(NativesTest, ArgumentsArePushedInOrderAndTextsByAddress) {
  const char text[] = "hello";
  invokeNative(Native::ReportBountyIncident,
               {intArgument(3), textArgument(text), intArgument(-2), intArgument(0)});
  const auto pushed = host_double::pushedTo("ReportBountyIncident");
  ASSERT_EQ(pushed.size(), 1u);
  // The -2 argument appears as 0xFFFFFFFE, the same zero-extension as above.
  EXPECT_EQ(pushed[0],
            (std::vector<std::uint64_t>{3, reinterpret_cast<std::uintptr_t>(text), 0xFFFFFFFE, 0}));
}

TEST_F(NativesTest, Int32ResultIsTheSlotsLowHalfWhateverTheHighHalfHolds) {
  // The double answers with 0xA5A5A5A5 in the high half of every result slot.
  for (const std::int32_t cash : {0, 1, -1, 5000, INT_MAX, INT_MIN}) {
    host_double::reset();
    host_double::scriptCash({cash});
    // The double fills the high half with garbage, so a result that reads the whole slot would
    // fail every case here.
    EXPECT_EQ(invokeNative(Native::GetCashCents, {}, NativeResult::Int32), cash);
  }
}

TEST_F(NativesTest, CallWithoutResultMakesNoReadAndReturnsZero) {
  host_double::scriptCash({1234});
  // Without a NativeResult nothing is read, yet the host still answers 1234 in the trace. The one
  // empty push list means a single call that had no arguments.
  EXPECT_EQ(invokeNative(Native::GetCashCents), 0);
  EXPECT_EQ(host_double::trace(), std::vector<std::string>{"GetCashCents() -> 1234"});
  EXPECT_EQ(host_double::pushedTo("GetCashCents"), (std::vector<std::vector<std::uint64_t>>{{}}));
}
