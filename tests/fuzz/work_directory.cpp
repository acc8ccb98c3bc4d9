/*
 * Keeps one temporary directory for the fuzzers' settings file and remembers the directory the run
 * started in. makeWorkDirectory must run first, since the other two functions use workDirectory.
 * Loading changes into the directory and back, so that loadRentConfig finds rent_config.ini by a
 * relative path.
 */
#include "work_directory.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "config/rent_config.h"

namespace fuzz_work {
namespace {

// The directory made for the settings file.
std::string workDirectory;
// The directory the fuzzer was started in.
std::string startDirectory;

void removeWorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory, ignored);
}

void fail(const char* what) {
  std::perror(what);
  std::abort();
}

}  // namespace

void makeWorkDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rent-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) fail("fuzzer: work directory");
  workDirectory = pattern;
  startDirectory = std::filesystem::current_path().string();
  std::atexit(removeWorkDirectory);
}

std::string writeSettingsFile(const std::string& bytes) {
  const std::string path = workDirectory + "/rent_config.ini";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // A failed open, a short write or a failing close all abort, so the reader never loads a partial
  // file.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    fail("fuzzer: rent_config.ini");
  }
  return path;
}

void loadInWorkDirectory() {
  if (chdir(workDirectory.c_str()) != 0) fail("fuzzer: chdir");
  loadRentConfig();
  if (chdir(startDirectory.c_str()) != 0) fail("fuzzer: chdir back");
}

}  // namespace fuzz_work
