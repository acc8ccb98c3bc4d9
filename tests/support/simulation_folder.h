#pragma once
// A folder of its own for each test that plays the simulation engine: the run's working
// directory, which holds the run's rent_config.ini when it has one. The test's own working
// directory is given back at its end, since a run enters its folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class SimulationFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() /
              ("rent-simulation-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // The run's rent_config.ini: `config`'s bytes, or none.
  void giveConfig(const std::optional<std::string>& config) {
    const std::filesystem::path file = folder_ / "rent_config.ini";
    std::filesystem::remove(file);
    if (config) std::ofstream(file, std::ios::binary) << *config;
  }

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};
