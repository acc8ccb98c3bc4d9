/*
 * Tests moduleEntry through the host double. Reason 1 registers scriptMain under the given module
 * handle, and 0 unregisters that same handle. The other reasons tried return 1 without touching
 * the host.
 */
#include <climits>
#include <cstdint>

#include "plugin_fixture.h"

using EntryTest = PluginTest;

namespace {
// Two variables whose addresses serve only as two distinct module handles.
int moduleA;
int moduleB;
}  // namespace

TEST_F(EntryTest, ProcessAttachRegistersScriptMainAndDetachUnregistersTheSameHandle) {
  EXPECT_EQ(moduleEntry(&moduleA, 1), 1);
  EXPECT_EQ(host_double::registeredModules(), std::vector<ModuleHandle>{&moduleA});
  EXPECT_EQ(host_double::registeredScript(), &scriptMain);
  EXPECT_TRUE(host_double::unregisteredModules().empty());

  // Detach also returns 1, and the trace holds just the two host calls, in order.
  EXPECT_EQ(moduleEntry(&moduleA, 0), 1);
  EXPECT_EQ(host_double::unregisteredModules(), std::vector<ModuleHandle>{&moduleA});
  EXPECT_EQ(host_double::trace(),
            (std::vector<std::string>{"register", "unregister (the registered handle)"}));
}

TEST_F(EntryTest, EachLoadUsesItsOwnHandle) {
  moduleEntry(&moduleA, 1);
  moduleEntry(&moduleA, 0);
  moduleEntry(&moduleB, 1);
  moduleEntry(&moduleB, 0);
  EXPECT_EQ(host_double::registeredModules(), (std::vector<ModuleHandle>{&moduleA, &moduleB}));
  EXPECT_EQ(host_double::unregisteredModules(), (std::vector<ModuleHandle>{&moduleA, &moduleB}));
}

TEST_F(EntryTest, OtherReasonsDoNothingAndReturnTrue) {
  // Thread attach, thread detach, and values the loader does not send today.
  for (const std::uint32_t reason :
       {2u, 3u, 4u, 99u, static_cast<std::uint32_t>(INT_MAX), UINT32_MAX}) {
    EXPECT_EQ(moduleEntry(&moduleA, reason), 1) << reason;
  }
  EXPECT_TRUE(host_double::trace().empty());
  // LastDay must also keep -1 after all of these reasons.
  EXPECT_EQ(LastDay, -1);
}
