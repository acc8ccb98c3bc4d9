#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text.h"

namespace config_check {

std::FILE* openSettingsFile(const std::filesystem::path& path, std::string& notAFile) {
  // Non-blocking, so a FIFO without a writer cannot hold the open; only a regular file is read.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    notAFile = S_ISFIFO(status.st_mode)   ? "a named pipe (FIFO)"
               : S_ISSOCK(status.st_mode) ? "a socket"
               : S_ISDIR(status.st_mode)  ? "a folder"
                                          : "a device";
    ::close(descriptor);
    return nullptr;
  }
  std::FILE* file = ::fdopen(descriptor, "rb");
  if (file == nullptr) ::close(descriptor);
  return file;
}

// A terminal here always belongs to the shell that started the check: nothing to keep open.
bool reportWouldVanish() {
  return false;
}

void waitForEnter() {}

std::string decodeAnsi(std::string_view bytes, std::string& encoding) {
  encoding = "windows-" + std::to_string(nativeCodePage());
  return decodeCodePage(bytes, nativeCodePage());
}

void writeText(std::string_view text, bool toError) {
  std::FILE* stream = toError ? stderr : stdout;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace config_check
