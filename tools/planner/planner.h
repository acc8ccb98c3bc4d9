#pragma once
// The rent planner's work, for the page (RentPlanner.html) and its tests: the settings check on
// a file's bytes, the fixes it advises put in place, a settings file written from a rent in
// dollars, and days of play simulated by the plug-in's own code under the stand-in host, with
// the rows, figures and CSV of rentsim. Every result is JSON or the bytes of a file; the page
// only shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planner {

// The settings check's JSON report on `bytes`, a file the player calls `name`, as
// `RentConfigCheck --json` gives it for a file of those bytes named rent_config.ini beside the
// plug-in.
std::string checkJson(std::string_view bytes, const std::string& name);

// `bytes` with every fix the check advises in place, and the causes of the whole file mended
// (UTF-16 made UTF-8, a byte-order mark dropped, lone carriage returns made line ends); lines
// end in CR LF. Lines the check has no single fix for stay as they are.
std::string withFixes(std::string_view bytes);

// A daily rent as a player writes it ("30", "30.50", "$30", "$1,200"), in cents; or nullopt with
// `error` saying why not.
std::optional<std::int32_t> rentCents(std::string_view text, std::string& error);
// Unpaid days before the bounty, a whole number from 0; or nullopt with `error`.
std::optional<std::int32_t> bountyDays(std::string_view text, std::string& error);

// rent_config.ini for these settings: a note on each setting, CR LF line ends, no byte-order
// mark.
std::string settingsFile(std::int32_t rentCents, std::int32_t bountyAfterDays);

// JSON: {"ok", "error", "file" (the settings file), "report" (the check's on it)}.
std::string writeJson(std::string_view rentText, std::string_view daysText);

}  // namespace planner
