#include "console_wait.h"

#include <windows.h>

#include <cstdio>

namespace config_check {

ConsoleState currentConsole() {
  DWORD mode = 0;
  const bool inputIsConsole = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  // A console opened by cmd.exe lists cmd too; one opened for a double-click lists us alone.
  DWORD processes[2];
  const bool consoleIsOwn = GetConsoleProcessList(processes, 2) == 1;
  return {inputIsConsole, consoleIsOwn};
}

void waitForEnter() {
  std::fputs("\nPress Enter to close this window.", stdout);
  std::fflush(stdout);
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

}  // namespace config_check
