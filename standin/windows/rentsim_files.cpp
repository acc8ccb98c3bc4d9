/*
 * Reads the files that rentsim names, under Wine: a Linux-style name is turned into a Windows
 * path, examined by the settings check, and opened only as a regular file, read up to a byte
 * limit. Every failure comes back as one sentence that names the file as the caller described it.
 */
#include "rentsim_files.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"
#include "shown_text.h"
#include "windows_platform.h"

namespace {

using config_check::NameProblem;

// Why a name that is there cannot be read, as the settings check tells it.
std::string problemInWords(const config_check::NameFacts& facts) {
  // The words that follow "cannot read NAME: "; a problem not listed falls back to the shown form
  // of facts.what.
  switch (facts.problem) {
    case NameProblem::LinkLoop:
      return "a loop of symbolic links that point back to themselves";
    case NameProblem::BrokenLink:
      return "a symbolic link to " + simulation::shownName(facts.what) + ", which does not exist";
    case NameProblem::TooLong:
      return "the name is too long for the system";
    case NameProblem::NoPermissionToLook:
      return "no permission to look inside a folder on the way";
    case NameProblem::NoPermissionToRead:
      return "Permission denied";
    case NameProblem::FileOnTheWay:
      return "a part of the name before its last is a file, not a folder";
    default:
      return simulation::shown(facts.what);
  }
}

// The facts of `path`, and false with `error` when it is no file to read.
bool lookUp(const std::filesystem::path& path, const std::string& named, std::string& error) {
  const config_check::NameFacts facts = config_check::examineName(path);
  // NotAFile comes first because it gets a sentence of its own; then any other problem, then
  // absence, and last a folder.
  if (facts.problem == NameProblem::NotAFile) {
    error = named + " is " + facts.what + ", not a file";
  } else if (facts.problem != NameProblem::None) {
    error = "cannot read " + named + ": " + problemInWords(facts);
  } else if (!facts.exists) {
    error = named + " does not exist";
  } else {
    // When the facts give a name that the path opens, that name is the one tested for being a
    // folder.
    const std::filesystem::path& opens = facts.opens.empty() ? path : facts.opens;
    const DWORD attributes = GetFileAttributesW(opens.c_str());
    // Attributes that cannot be read still pass here; openSettingsFile below then reports its own
    // failure.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return true;
    }
    error = named + " is a directory, not a file";
  }
  return false;
}

}  // namespace

std::filesystem::path windowsName(const std::string& given) {
  std::wstring name = utf8ToWide(given);
  std::replace(name.begin(), name.end(), L'/', L'\\');
  // "//" and "\\" start a name Windows knows of its own (a share, a device): left as it is.
  if (given.starts_with('/') && !given.starts_with("//")) name = L"Z:" + name;
  return std::filesystem::path(name);
}

bool nameExists(const std::string& given) {
  return config_check::examineName(windowsName(given)).exists;
}

bool readNamedFile(const std::string& given, std::size_t limit, const std::string& what,
                   std::string& bytes, std::string& error) {
  const std::filesystem::path path = windowsName(given);
  if (!lookUp(path, "the " + what + " " + simulation::shownName(given), error)) return false;
  std::string notAFile;
  std::FILE* file = config_check::openSettingsFile(path, notAFile);
  const auto cannot = [&](const std::string& why) {
    error = "cannot read the " + what + " " + simulation::shownName(given) + ": " + why;
    return false;
  };
  if (file == nullptr) {
    if (!notAFile.empty()) {
      error =
          "the " + what + " " + simulation::shownName(given) + " is " + notAFile + ", not a file";
      return false;
    }
    return cannot(std::strerror(errno));
  }
  bytes.clear();
  char chunk[65536];
  // got starts at 1 so the first read happens; the loop ends at end of file or error (fread gives
  // 0) or at the limit. With limit 100001: 65536, then 34465 bytes.
  for (std::size_t got = 1; got > 0 && bytes.size() < limit;) {
    got = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), file);
    bytes.append(chunk, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // A read error after a successful open still fails, with its own reason.
  return !failed || cannot("the system could not read it");
}

bool folderThere(const std::string& given, const std::string& what, std::string& error) {
  const std::filesystem::path folder = windowsName(given).parent_path();
  // A bare name has no folder part, so there is nothing to check.
  if (folder.empty()) return true;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return true;
  }
  const std::size_t slash = given.find_last_of("/\\");
  error = "cannot write the " + what + " " + simulation::shownName(given) + ": no directory " +
          simulation::shownName(given.substr(0, slash == 0 ? 1 : slash));
  return false;
}
