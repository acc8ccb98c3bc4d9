#pragma once
// A freshly loaded plug-in for each test: the module state as a load leaves it, a clean host
// double, and a current directory of its own without a settings file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/rent_config.h"
#include "fresh_load.h"
#include "host/script_main.h"
#include "host_double.h"
#include "rent/settlement.h"

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reload();
    std::string pattern = (std::filesystem::temp_directory_path() / "rent-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }

  void TearDown() override {
    host_double::reset();  // ends a script the test left suspended
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  // A fresh load and a clean host double, as each test starts with; for a test that runs a
  // table of cases, each from a fresh load.
  virtual void reload() {
    host_double::reset();
    giveFreshLoadState();
  }

  // The test's own working directory, where the plug-in looks for its settings file.
  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};
