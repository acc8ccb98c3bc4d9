#include "platform.h"

#include <io.h>
#include <share.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <string>

#include "text.h"

namespace config_check {
namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

std::wstring wideText(std::string_view text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// The system's own words for an error code, on one line.
std::string systemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text =
      length == 0 ? L"error " + std::to_wstring(error) : std::wstring(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (std::iswspace(text.back()) || text.back() == L'.')) text.pop_back();
  std::replace(text.begin(), text.end(), L'\n', L' ');
  std::replace(text.begin(), text.end(), L'\r', L' ');
  return utf8(text);
}

bool startsWithFolded(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); });
}

// `\\.\` and `\\?\` open what follows in the system's own namespace, whatever it is.
bool inSystemNamespace(std::wstring_view name) {
  return name.size() >= 4 && (name[0] == L'\\' || name[0] == L'/') &&
         (name[1] == L'\\' || name[1] == L'/') && (name[2] == L'.' || name[2] == L'?') &&
         (name[3] == L'\\' || name[3] == L'/');
}

// What a name in the system's namespace stands for: empty for a path on a drive, a share or
// a volume, which is looked up as any other; else what it opens.
std::string systemNamespaceKind(std::wstring_view name) {
  const std::wstring_view rest = name.substr(4);
  const bool drivePath = rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' &&
                         (rest[2] == L'\\' || rest[2] == L'/');
  if (drivePath || startsWithFolded(rest, L"UNC\\") || startsWithFolded(rest, L"UNC/") ||
      startsWithFolded(rest, L"Volume{")) {
    return {};
  }
  if (startsWithFolded(rest, L"pipe\\") || startsWithFolded(rest, L"pipe/")) return "a named pipe";
  // A drive without a path is the volume itself; everything else a device or the like.
  return "a device";
}

// The name Windows opens for `name`, as its own look-up forms it.
std::wstring fullName(const std::wstring& name) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

std::wstring_view lastPart(std::wstring_view name) {
  const std::size_t slash = name.find_last_of(L"\\/");
  return slash == std::wstring_view::npos ? name : name.substr(slash + 1);
}

// Windows drops the dots and blanks at the end of a name ("rent_config.ini." is
// "rent_config.ini"), but "." and ".." are folders of their own.
bool alteredByWindows(std::wstring_view name) {
  const std::wstring_view last = lastPart(name);
  return !last.empty() && last != L"." && last != L".." &&
         (last.back() == L'.' || last.back() == L' ');
}

// What a name is that the look-up refuses while a listing shows it: Wine answers so for the
// FIFOs, sockets and devices of the Unix side. Opened without access, which reads nothing and
// does not wait for the other end of a pipe.
std::string specialFileKind(const std::wstring& name) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  FindClose(search);
  const HANDLE handle =
      CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "a socket or another special file";
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_PIPE   ? "a named pipe (FIFO)"
         : type == FILE_TYPE_CHAR ? "a device"
                                  : "a special file";
}

// Whether the nearest part of the path that exists is a file: then nothing lies below it.
bool fileOnTheWay(const std::filesystem::path& path) {
  for (std::filesystem::path part = path.parent_path(); part.has_relative_path();
       part = part.parent_path()) {
    const DWORD attributes = GetFileAttributesW(part.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (part == part.parent_path()) break;
  }
  return false;
}

}  // namespace

NameFacts examineName(const std::filesystem::path& path) {
  NameFacts facts;
  const std::wstring& name = path.native();
  if (inSystemNamespace(name)) {
    facts.what = systemNamespaceKind(name);
    if (!facts.what.empty()) {
      facts.exists = true;
      facts.problem = NameProblem::NotAFile;
      return facts;
    }
  } else {
    const std::wstring full = fullName(name);
    if (inSystemNamespace(full)) {
      // CON, PRN, AUX, NUL, COM1, LPT1 and the like, in any case, with any extension: the look-up
      // itself turns the name into the device's.
      facts.exists = true;
      facts.problem = NameProblem::NotAFile;
      facts.what = "a device";
      facts.reservedName = utf8(full.substr(4));
      return facts;
    }
    if (!full.empty() && alteredByWindows(name)) facts.opens = full;
  }
  const std::wstring& looked = facts.opens.empty() ? name : facts.opens.native();
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (GetFileAttributesExW(looked.c_str(), GetFileExInfoStandard, &attributes)) {
    facts.exists = true;
    return facts;
  }
  const DWORD error = GetLastError();
  // The same problems as platform.posix.cpp finds, from Windows' own error codes, case by case.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return facts;
    case ERROR_PATH_NOT_FOUND:
      if (fileOnTheWay(looked)) facts.problem = NameProblem::FileOnTheWay;
      return facts;
    case ERROR_CANT_RESOLVE_FILENAME:
      facts.exists = true;
      facts.problem = NameProblem::LinkLoop;
      return facts;
    case ERROR_FILENAME_EXCED_RANGE:
      facts.problem = NameProblem::TooLong;
      return facts;
    case ERROR_ACCESS_DENIED:
      facts.problem = NameProblem::NoPermissionToLook;
      return facts;
    case ERROR_DIRECTORY:
      facts.problem = NameProblem::FileOnTheWay;
      return facts;
    case ERROR_INVALID_PARAMETER:
      // Not with wildcards, which the listing would take for a pattern.
      if (looked.find_first_of(L"*?", inSystemNamespace(looked) ? 4 : 0) == std::wstring::npos) {
        facts.what = specialFileKind(looked);
      }
      break;
    default:
      break;
  }
  if (!facts.what.empty()) {
    facts.exists = true;
    facts.problem = NameProblem::NotAFile;
  } else {
    facts.problem = NameProblem::Other;
    facts.what = systemMessage(error);
  }
  return facts;
}

std::FILE* openSettingsFile(const std::filesystem::path& path, std::string& notAFile) {
  // Wide, so that any name Windows allows is opened, whatever the ANSI code page.
  std::FILE* file = _wfsopen(path.c_str(), L"rb", _SH_DENYNO);
  if (file == nullptr) return nullptr;
  const DWORD type = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
  if (type != FILE_TYPE_DISK) {
    notAFile = type == FILE_TYPE_PIPE ? "a named pipe" : "a device";
    std::fclose(file);
    return nullptr;
  }
  return file;
}

// Windows keeps no descriptor numbers a file could take over, and reports a pipe nobody reads
// as a failed write.
void prepareStandardStreams() {}

bool reportWouldVanish() {
  // A console opened by cmd.exe lists cmd too; one opened for a double-click lists us alone.
  DWORD processes[2];
  return isConsole(GetStdHandle(STD_INPUT_HANDLE)) && isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) &&
         GetConsoleProcessList(processes, 2) == 1;
}

void waitForEnter() {
  if (!writeText("\nPress Enter to close this window.").empty()) return;
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

namespace {

// A byte of `text` that decodes to nothing, or to a control character the code page does not
// define (MultiByteToWideChar maps 1252's 0x81 to U+0081): kept as the file's byte, which is
// shown as \xHH, as the native build shows it.
bool isDefinedCharacter(wchar_t unit) {
  return unit >= 0xA0 || (unit >= 0x20 && unit < 0x7F) || unit == L'\t';
}

}  // namespace

std::string decodeAnsi(std::string_view bytes, std::string& encoding) {
  const UINT codePage = nativeCodePageChosen() ? nativeCodePage() : GetACP();
  encoding = "windows-" + std::to_string(codePage);
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      text += static_cast<char>(byte);
      ++at;
      continue;
    }
    const std::size_t length = IsDBCSLeadByteEx(codePage, byte) && at + 1 < bytes.size() ? 2 : 1;
    wchar_t wide[2];
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data() + at,
                                          static_cast<int>(length), wide, 2);
    if (units == 1 && isDefinedCharacter(wide[0]) && wide[0] != 0xFFFD) {
      char utf8[4];
      const int size = WideCharToMultiByte(CP_UTF8, 0, wide, 1, utf8, 4, nullptr, nullptr);
      text.append(utf8, static_cast<std::size_t>(std::max(size, 0)));
    } else {
      text.append(bytes.substr(at, length));
    }
    at += length;
  }
  return text;
}

bool ansiCodePageIsPlayers() {
  return true;
}

std::string writeText(std::string_view text, bool toError) {
  std::FILE* stream = toError ? stderr : stdout;
  std::fflush(stream);
  const HANDLE handle = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (!isConsole(handle)) {
    // A file or a pipe gets UTF-8.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
        std::fflush(stream) == 0) {
      return {};
    }
    // The C runtime calls a pipe whose reader has gone an invalid argument.
    const DWORD error = GetLastError();
    const bool brokenPipe =
        error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
    return writeFailure(brokenPipe ? EPIPE : errno);
  }
  const std::wstring wide = wideText(text);
  // A console takes a limited amount a call.
  constexpr std::size_t kChunk = 8192;
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t count = std::min(kChunk, wide.size() - at);
    // Never between the two halves of a surrogate pair.
    if (count > 1 && wide[at + count - 1] >= 0xD800 && wide[at + count - 1] <= 0xDBFF) --count;
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) ||
        written == 0) {
      return systemMessage(GetLastError());
    }
    at += written;
  }
  return {};
}

}  // namespace config_check
