#include "console_wait.h"

namespace config_check {

// A terminal here always belongs to the shell that started the check: nothing to keep open.
ConsoleState currentConsole() {
  return {false, false};
}

void waitForEnter() {}

}  // namespace config_check
