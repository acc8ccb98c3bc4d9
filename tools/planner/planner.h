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

// What the page shows of the check on `bytes`, a file the player calls `name` or, with `pasted`,
// text pasted into the page, which shows no encoding, byte-order mark or name; bytes that are no
// UTF-8 are read in the ANSI code page `codePage`. `cutPaste`: the paste went on past the bytes
// the check looks at and was cut there. JSON: {"report" (the check's JSON), "paragraphs" (the
// text report's, in its order and words), "fixable" (whether the fixes change anything the
// plug-in reads), "status" (the verdict as a plain clause, for a line read out on its own),
// "code_page"}.
std::string pageReportJson(std::string_view bytes, const std::string& name, bool pasted,
                           bool cutPaste, unsigned codePage);

// The ANSI code pages the check reads, and the one a browser's language (BCP 47, "ko-KR") makes
// likely: JSON {"code_pages", "default", "bytes_looked_at" (the most of a file that changes
// the check's report)}.
std::string pageFactsJson(std::string_view language);

// A file's bytes as the check shows its lines, decoded in `codePage` where they are no UTF-8:
// JSON {"text", "encodings"}, for a preview that shows what a download holds.
std::string shownFileJson(std::string_view bytes, unsigned codePage);

// `bytes` with every fix the check advises in place, and the causes of the whole file mended
// (UTF-16 made UTF-8, a byte-order mark dropped, lone carriage returns made line ends); lines
// end in CR LF. Lines the check has no single fix for stay as they are. Text that is no UTF-8 is
// read in `codePage`, as the report the player saw read it.
std::string withFixes(std::string_view bytes, unsigned codePage);

// A daily rent as a player writes it ("30", "30.50", "$30"), in cents, from $0.00 to the most
// the plug-in holds; or nullopt with `error` saying why not. A comma is refused ("$1,200",
// "30,50"): in many languages it marks the cents.
std::optional<std::int32_t> rentCents(std::string_view text, std::string& error);
// Unpaid days before the bounty, a whole number from 0 to the most the plug-in counts; or
// nullopt with `error`.
std::optional<std::int32_t> bountyDays(std::string_view text, std::string& error);

// rent_config.ini for these settings: a note on each setting, CR LF line ends, no byte-order
// mark.
std::string settingsFile(std::int32_t rentCents, std::int32_t bountyAfterDays);

// JSON: {"ok", "error", "file" (the settings file), "report" (the check's on it)}.
std::string writeJson(std::string_view rentText, std::string_view daysText);

// The settings (rent_config::kSettings) as the page shows them; build_page.py writes them into
// the page. JSON: [{"name", "unit", "default", "write_field" (the default as Write's field takes
// it), "in_dollars" (for a sum of cents, "5000 cents = $50.00"; else null)}], in the table's
// order.
std::string settingsJson();

}  // namespace planner
