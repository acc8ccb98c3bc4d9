#include "platform.h"

#include <io.h>
#include <share.h>
#include <windows.h>

#include <algorithm>
#include <string>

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

}  // namespace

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

bool reportWouldVanish() {
  // A console opened by cmd.exe lists cmd too; one opened for a double-click lists us alone.
  DWORD processes[2];
  return isConsole(GetStdHandle(STD_INPUT_HANDLE)) && isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) &&
         GetConsoleProcessList(processes, 2) == 1;
}

void waitForEnter() {
  writeText("\nPress Enter to close this window.");
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

std::string decodeAnsi(std::string_view bytes, std::string& encoding) {
  const UINT codePage = GetACP();
  encoding = "windows-" + std::to_string(codePage);
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  // Bytes this code page has no character for: shown as they are, each as \xHH.
  if (length <= 0) return std::string(bytes);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  const int utf8Length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(utf8Length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), utf8Length, nullptr, nullptr);
  return text;
}

void writeText(std::string_view text, bool toError) {
  std::FILE* stream = toError ? stderr : stdout;
  std::fflush(stream);
  const HANDLE handle = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (!isConsole(handle)) {
    // A file or a pipe gets UTF-8.
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
    return;
  }
  const std::wstring wide = wideText(text);
  // A console takes a limited amount a call.
  constexpr std::size_t kChunk = 8192;
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t count = std::min(kChunk, wide.size() - at);
    // Never between the two halves of a surrogate pair.
    if (count > 1 && wide[at + count - 1] >= 0xD800 && wide[at + count - 1] <= 0xDBFF) --count;
    DWORD written = 0;
    WriteConsoleW(handle, wide.data() + at, static_cast<DWORD>(count), &written, nullptr);
    at += count;
  }
}

}  // namespace config_check
