#pragma once
// Scenario verbs that run a table of cases through the plug-in, one quiet load or two a case,
// and write one line a case: what the plug-in did with the case's input.

#include <string>

#include "scenario.h"

namespace scenario {

// The paid notice for each amount of dollar_cases.h as DailyRent, against the dollar text that
// table gives for it.
void runDollarTexts(Game& game, Platform& platform, const std::string& plugin);

// The settings the plug-in used for each settings file of `table`, against the settings the
// table expects. A table line:
//   NAME  WHERE  BYTES  DAILYRENT  BOUNTYAFTERDAYS
// WHERE is the file that holds BYTES, relative to the working directory (rent_config.ini, or
// another name, or a path through a directory called rent_config.ini). BYTES are a quoted text
// that takes the escapes \r \n \t \\ \" and \xHH (two hex digits), or @PATH: the bytes of the
// file at PATH (no blanks; relative to the table's folder, or absolute). DAILYRENT and
// BOUNTYAFTERDAYS are what the probes observe, or the settings as "=N", from which the verb
// works out what the probes must observe. DAILYRENT is the RemoveCash of a first day paid with
// all the cash there is; BOUNTYAFTERDAYS the unpaid days to the first bounty with the least cash
// there is: "<=1" when the first unpaid day brings it, ">40" when 40 do not, "?" when a day
// gets paid first (a negative rent brings the due sum down to that cash).
void runConfigCases(Game& game, Platform& platform, const std::string& table,
                    const std::string& plugin);

// Each case of `table` (as above) written into `folder`: its bytes at FOLDER/NAME/WHERE, so that
// other programs can read the very files the plug-in is given.
void writeConfigCaseFiles(Game& game, const std::string& table, const std::string& folder);

}  // namespace scenario
