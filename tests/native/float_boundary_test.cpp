// The floating-point boundary of the shared host protocol: each host call faults when the
// plug-in returned to the host with control bits other than those it was given, runs the
// host's own code in the host's state, and gives the plug-in its environment again on return.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "float_control.h"
#include "host_protocol.h"

namespace {

using float_control::State;

class QuietWorld final : public host_protocol::World, public host_protocol::Reporter {
 public:
  std::int32_t calendarDay() override { return 1; }
  std::int32_t cashCents() override { return 0; }
  std::int32_t playerIndex() override { return 0; }
  void removeCash(std::int32_t) override {}
  void setBounty(std::int32_t, std::int32_t) override {}
  void showNotice(const std::vector<std::string>&) override {}
  // The host's code, between the plug-in's return and the host call's return.
  void suspend(std::uint32_t) override { inHost.push_back(float_control::current()); }
  void traceLine(const std::string&) override {}
  void fault(const std::string& message) override { faults.push_back(message); }

  std::vector<State> inHost;
  std::vector<std::string> faults;
};

bool noChangeOfControl(const State& a, const State& b) {
  return float_control::changeOfControl(a, b).empty();
}

// The test thread's state, restored whatever a case does to it.
class FloatBoundaryTest : public testing::Test {
 protected:
  void TearDown() override { float_control::set(saved_); }
  const State saved_ = float_control::current();
};

TEST_F(FloatBoundaryTest, FaultsOnlyWhenThePlugInChangedAControlBit) {
  struct Case {
    const char* what;
    std::function<State(State)> plugin;  // what the plug-in leaves in the state it was given
    const char* fault;                   // empty: none
  };
  const Case cases[] = {
      {"nothing", [](State s) { return s; }, ""},
      {"status flags, as any operation may",
       [](State s) {
         return State{s.mxcsr | float_control::kStatusFlags, s.x87};
       },
       ""},
      {"flush-to-zero cleared",
       [](State s) {
         return State{s.mxcsr & ~float_control::kFlushToZero, s.x87};
       },
       "the plug-in returned from scriptWait with MXCSR control bits 0x9FC0 became 0x1FC0"},
      {"rounding toward zero",
       [](State s) {
         return State{s.mxcsr | float_control::kRounding, s.x87};
       },
       "the plug-in returned from scriptWait with MXCSR control bits 0x9FC0 became 0xFFC0"},
      {"x87 precision control",
       [](State s) {
         return State{s.mxcsr, std::uint16_t(s.x87 ^ 0x0100)};
       },
       "x87 control word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuietWorld world;
    host_protocol::HostProtocol host(world, world);
    State environment = host.hostFloatState();
    environment.mxcsr = 0x1F80 | float_control::kFlushToZero | float_control::kDenormalsAreZero;
    host.setFloatEnvironment(environment);
    host.enterPlugin();
    ASSERT_TRUE(noChangeOfControl(float_control::current(), environment));
    float_control::set(c.plugin(float_control::current()));
    host.scriptWait(0);
    const State back = float_control::current();
    float_control::set(saved_);

    ASSERT_EQ(world.faults.size(), c.fault[0] == '\0' ? 0u : 1u);
    if (c.fault[0] != '\0')
      EXPECT_NE(world.faults[0].find(c.fault), std::string::npos) << world.faults[0];
    ASSERT_EQ(world.inHost.size(), 1u);
    EXPECT_TRUE(noChangeOfControl(world.inHost[0], host.hostFloatState()))
        << float_control::changeOfControl(host.hostFloatState(), world.inHost[0]);
    EXPECT_TRUE(noChangeOfControl(back, environment))
        << float_control::changeOfControl(environment, back);
  }
}

TEST(FloatControl, SettingsChangeTheirBitsOnly) {
  const State base{0x1F80, 0x037F};
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"flush-to-zero", 0x9F80}, {"denormals-are-zero", 0x1FC0}, {"round-down", 0x3F80},
      {"round-up", 0x5F80},      {"round-toward-zero", 0x7F80},  {"unmask-inexact", 0x0F80},
      {"unmask-others", 0x1000},
  };
  for (const auto& [setting, mxcsr] : cases) {
    const std::optional<State> changed = float_control::withSetting(base, setting);
    ASSERT_TRUE(changed) << setting;
    EXPECT_EQ(changed->mxcsr, mxcsr) << setting;
    EXPECT_EQ(changed->x87, base.x87) << setting;
  }
  EXPECT_FALSE(float_control::withSetting(base, "round-nearest"));
}

}  // namespace
