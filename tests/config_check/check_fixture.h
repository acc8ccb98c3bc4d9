#pragma once
// A scratch folder for settings files, and the files the settings check's tests write.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "report.h"
#include "settings_files.h"
#include "text.h"

namespace fs = std::filesystem;
using settings_files::utf16;

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The code page of the native build as when the player names none.
    config_check::assumeNativeCodePage();
    std::string pattern = (fs::temp_directory_path() / "rent-check-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path write(const std::string& bytes, const std::string& name = "rent_config.ini") {
    const fs::path path = directory_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  config_check::Report check(const std::string& bytes) {
    return config_check::checkSettingsFile(write(bytes));
  }

  fs::path directory_;
};
