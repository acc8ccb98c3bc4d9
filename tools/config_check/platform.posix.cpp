#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "text.h"

namespace config_check {

NameFacts examineName(const std::filesystem::path& path) {
  NameFacts facts;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    facts.exists = true;
    if (S_ISREG(status.st_mode)) {
      // A regular file: opening it cannot block, and tells whether it may be read.
      const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (descriptor >= 0) {
        ::close(descriptor);
      } else if (errno == EACCES || errno == EPERM) {
        facts.problem = NameProblem::NoPermissionToRead;
      }
    }
    return facts;
  }
  const int error = errno;
  // The same problems as platform.windows.cpp finds, from this system's own error codes.
  switch (error) {
    case ENOENT: {
      struct stat link {};
      if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        facts.exists = true;
        facts.problem = NameProblem::BrokenLink;
        std::error_code ignored;
        facts.what = std::filesystem::read_symlink(path, ignored).string();
      }
      return facts;
    }
    case ELOOP:
      facts.exists = true;
      facts.problem = NameProblem::LinkLoop;
      return facts;
    case ENAMETOOLONG:
      facts.problem = NameProblem::TooLong;
      return facts;
    case EACCES:
    case EPERM:
      facts.problem = NameProblem::NoPermissionToLook;
      return facts;
    case ENOTDIR:
      facts.problem = NameProblem::FileOnTheWay;
      return facts;
    default:
      facts.problem = NameProblem::Other;
      facts.what = std::strerror(error);
      return facts;
  }
}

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

void prepareStandardStreams() {
  // Read only: a write to a stream that was closed fails, as it would have.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
      const int placeholder = ::open("/dev/null", O_RDONLY);
      if (placeholder >= 0 && placeholder != stream) ::close(placeholder);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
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

bool ansiCodePageIsPlayers() {
  return nativeCodePageChosen();
}

std::string writeText(std::string_view text, bool toError) {
  std::FILE* stream = toError ? stderr : stdout;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0) {
    return {};
  }
  return writeFailure(errno);
}

}  // namespace config_check
