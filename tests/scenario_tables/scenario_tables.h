#pragma once
// Scenario verbs that run a table of cases through the plug-in, one quiet load or two a case,
// and write one line a case: what the plug-in did with the case's input. Only the tests need
// them, so the page and the tools leave them out: a program that links scenario_tables.cpp adds
// them to the scenario language (scenario::addVerb) before main runs.
//   dollar-texts PATH       per amount of dollar_cases.h, a quiet load of PATH whose settings
//                           set DailyRent to it, with cash to pay: one line with the paid
//                           notice, a fault when it lacks the amount's dollar text
//   config-cases TABLE PATH per case of TABLE (below), a settings file and quiet loads of PATH
//                           that measure the settings the plug-in used: one line each, a
//                           fault when they are not the ones the table expects; the plug-in
//                           runs in a scratch directory of its own
//   config-cases-here TABLE PATH
//                           the same with the plug-in in the working directory, which a note
//                           names: each case's file is written there, over a file of that
//                           name, and stays
//   config-case-files TABLE DIR
//                           each case's settings file of TABLE written as DIR/NAME/WHERE, for
//                           other programs to read the files the plug-in is given

#include <string>

#include "scenario.h"

namespace scenario {

// The paid notice for each amount of dollar_cases.h as DailyRent, against the dollar text that
// table gives for it.
void runDollarTexts(Game& game, Platform& platform, const std::string& plugin);

// Where a table verb runs the plug-in.
enum class ProbeDirectory {
  Scratch,  // a new directory of its own, emptied before each case
  // The scenario's working directory as it stands, which a note names: each case's file is
  // written there over whatever file it names, and nothing is removed before or after.
  Working,
};

// The settings the plug-in used for each settings file of `table`, against the settings the
// table expects, with the plug-in's working directory `where` says. A table line:
//   NAME  WHERE  BYTES  DAILYRENT  BOUNTYAFTERDAYS
// WHERE is the file that holds BYTES, relative to the working directory (rent_config.ini, or
// another name, or a path through a directory called rent_config.ini). BYTES are a quoted text
// that takes the escapes \r \n \t \\ \" and \xHH (two hex digits), or @PATH: the bytes of the
// file at PATH (relative to the table's folder, or absolute; in UTF-8; quoted as a text above
// when it holds blanks). DAILYRENT and BOUNTYAFTERDAYS are the settings the plug-in used, as
// N or "=N" alike, over the whole 32-bit range. DAILYRENT is the RemoveCash of a first day paid
// with all the cash there is. BOUNTYAFTERDAYS is the value the plug-in holds once it has read
// its file, found among its module variables (Platform::moduleVariables) where two unusual
// values land; no host call shows it, since every value below 2 brings the bounty on the first
// unpaid day and a large one never in any run. The verb holds it to what a player with the
// least cash there is sees in 40 unpaid days: the day of the first bounty, none, or a day paid
// first (a negative rent brings the due sum down to that cash).
void runConfigCases(Game& game, Platform& platform, const std::string& table,
                    const std::string& plugin, ProbeDirectory where);

// Each case of `table` (as above) written into `folder`: its bytes at FOLDER/NAME/WHERE, so that
// other programs can read the very files the plug-in is given.
void writeConfigCaseFiles(Game& game, const std::string& table, const std::string& folder);

}  // namespace scenario
