#pragma once
// A settings file saved again as a whole, as the findings about it advise: from UTF-16 to UTF-8,
// without its byte-order mark, its hidden line breaks (text.h: lone carriage returns, vertical
// tabs, line separators) made line ends. Its lines take the fixes the check gives the file saved
// so, and one round of fixes then mends both.

#include <string_view>

#include "report.h"

namespace config_check {

// Checks the bytes as the plug-in reads them, with no look at the file saved again.
void checkAsRead(std::string_view bytes, Report& report);

// Gives the report's lines the fixes of the file saved again as `report.resaving` says, and the
// advice behind them.
void takeFixesOnceResaved(std::string_view bytes, Report& report);

// How advice on line `line` names the later line `winner` that sets its setting again: by its
// number in the file as the player has it, or 0 where hidden breaks join both into one
// line there.
int winnerAsNamed(const Report& report, int line, int winner);

}  // namespace config_check
