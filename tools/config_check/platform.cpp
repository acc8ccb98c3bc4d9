// What both systems' platform layers share.

#include "platform.h"

#include <cerrno>
#include <cstring>

namespace config_check {

std::string writeFailure(int error) {
  switch (error) {
    case 0:
      return "the write failed";
    case EBADF:
      return "the output is closed";
    case EPIPE:
      return "nothing reads the output (a broken pipe)";
    default:
      return std::strerror(error);
  }
}

}  // namespace config_check
