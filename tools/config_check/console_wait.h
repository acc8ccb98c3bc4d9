#pragma once
// A double-clicked console program gets a console window of its own, which closes the moment
// the program ends: the check then waits for Enter so the player can read the report.

namespace config_check {

struct ConsoleState {
  // Standard input is a console, so Enter can be read from it.
  bool inputIsConsole;
  // No other process shares the console: it was opened for this program alone and closes with
  // it, as when the program was started from Explorer.
  bool consoleIsOwn;
};

inline bool shouldWaitForEnter(bool json, ConsoleState console) {
  return !json && console.inputIsConsole && console.consoleIsOwn;
}

// The state of this process's console; on systems without consoles of their own, never own.
ConsoleState currentConsole();

// Asks for Enter and reads standard input up to a line end or its end.
void waitForEnter();

}  // namespace config_check
