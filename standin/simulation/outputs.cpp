/*
 * Turns a played run into the text table, the CSV, the closing summary and the notes beside them.
 * table formats every day into string cells first, measures each column against its header, then
 * writes the rows right-aligned with the notices after the last column. csv appends each row's
 * fields straight onto one string. closing, precisionNote, calendarNote and settingValues are also
 * used by the page's JSON, so both say the same.
 */
#include "outputs.h"

#include <algorithm>

#include "json_text.h"
#include "money_text.h"
#include "shown_text.h"

namespace simulation {
namespace {

// An absent amount shows as "-", so a right-aligned column still has a visible mark.
std::string cell(const std::optional<std::int64_t>& amount) {
  return amount ? text_kit::exactAmount(*amount) : "-";
}

std::vector<std::string> heading(const RunOptions& options, const Run& run) {
  const Settings& settings = run.settings;
  std::vector<std::string> lines;
  lines.push_back("RentPlugin.asi, " +
                  (options.config ? "rent_config.ini from " + shownName(*options.config)
                                  : std::string("no rent_config.ini (the plug-in's defaults)")));
  lines.push_back("Settings, as the settings check reads them: " + settings.summary + " (" +
                  settingValues(settings) + ").");
  // The hint needs both a settings file given and something the check asks to look at.
  if (options.config && settings.needsLook) {
    // A command cut short would check another file: past the bound, the file is only meant.
    const std::string command = shellWord(*options.config);
    // Both sides show the same shell-quoted word, so they differ only where shownName alters it;
    // then the sentence points at the file without spelling out the command.
    lines.push_back("The settings check finds something in the file to look at: rentsim --check " +
                    (shownName(command) == shown(command) ? shown(command) + " says what"
                                                          : "on that file says what") +
                    ".");
  }
  lines.push_back("Start: cash " + std::to_string(options.cash) + " cents; income " +
                  fieldsOf(options).income + " cents a day. Amounts below in dollars.");
  // Added only when the rent or some bounty has a notice text that differs from its exact sum.
  if (const auto note =
          precisionNote(settingValue(settings, rent_config::Key::DailyRent), run.days))
    lines.push_back(*note);
  return lines;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  // Pads on the left only, and never cuts: "12" at width 5 gives "   12", while a text longer than
  // the width comes back unchanged.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The notices of a day as one CSV field at the end of `out`, quoted if they hold a comma, a
// quote or a line end. Appended in place: a run has a row per day.
void appendCsvNotices(std::string& out, const std::vector<std::string>& notices) {
  // start marks where this row's field begins, so the search and the quoting touch only these
  // notices and not the rows already written.
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < notices.size(); ++i) {
    if (i > 0) out += " | ";
    out += notices[i];
  }
  // Example: notices "a,b" and "c" join as "a,b | c", which holds a comma and so becomes "\"a,b |
  // c\"".
  if (out.find_first_of(",\"\r\n", start) == std::string::npos) return;
  std::string field = "\"";
  for (std::size_t i = start; i < out.size(); ++i) {
    field += out[i];
    // A quote inside is doubled, as CSV readers expect: say "hi" becomes "say ""hi""".
    if (out[i] == '"') field += '"';
  }
  field += '"';
  // The unquoted text from start to the end is swapped for the quoted copy.
  out.replace(start, std::string::npos, field);
}

}  // namespace

// Goes through kSettings in order with ", " between entries; only settings in cents get their unit
// named after the value.
std::string settingValues(const Settings& settings) {
  std::string text;
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    const rent_config::SettingInfo& setting = rent_config::kSettings[i];
    text +=
        (i == 0 ? "" : ", ") + std::string(setting.name) + " " + std::to_string(settings.values[i]);
    // A sum of cents could be read as dollars; a count of days could not be read otherwise.
    if (setting.unit == rent_config::Unit::Cents) {
      text += " " + std::string(config_check::unitName(setting.unit));
    }
  }
  return text;
}

// Keeps each distinct amount once, the rent first and then the bounties in day order, when
// noticeBendsAmount flags it. Only the first three are spelled out with their notice text and
// cents; five such amounts give three listed and " and 2 more".
std::optional<std::string> precisionNote(std::int64_t rent, const std::vector<Day>& days) {
  std::vector<std::int64_t> differing;
  const auto consider = [&](std::int64_t amount) {
    if (text_kit::noticeBendsAmount(static_cast<Cents>(amount)) &&
        std::find(differing.begin(), differing.end(), amount) == differing.end()) {
      differing.push_back(amount);
    }
  };
  consider(rent);
  for (const Day& row : days) {
    if (row.bounty) consider(*row.bounty);
  }
  if (differing.empty()) return std::nullopt;
  std::string listed;
  for (std::size_t i = 0; i < differing.size() && i < 3; ++i) {
    listed += (i ? ", " : "") + text_kit::noticeDollars(static_cast<Cents>(differing[i])) +
              " for " + std::to_string(differing[i]) + " cents";
  }
  if (differing.size() > 3) listed += " and " + std::to_string(differing.size() - 3) + " more";
  return "Notices show amounts in single precision: " + listed + ".";
}

std::optional<std::string> calendarNote(const Day& row, const Day* previous) {
  // An unsettled row always gets a note; a settled first row, or a step of 0 or 1, gets none. A
  // settled step from calendar 7 to 10 gives the "passed" note for 3 days.
  if (!row.settled) return "(the calendar did not change: nothing settled)";
  if (previous == nullptr) return std::nullopt;
  const std::int64_t step = row.calendar - previous->calendar;
  if (step > 1) return "(" + plural(step, "day") + " passed: one day's rent)";
  if (step < 0) return "(the calendar went back " + plural(-step, "day") + ": one day's rent)";
  return std::nullopt;
}

// Income repeats through options.income by day index, as Days earns it during play: income {100,
// 0} over three days earns 100 + 0 + 100 = 200. options.income must not be empty, or the modulo
// divides by zero.
std::string closing(const RunOptions& options, const std::vector<Day>& days) {
  std::int64_t taken = 0, earned = 0;
  std::vector<const Day*> bounties;
  for (std::size_t i = 0; i < days.size(); ++i) {
    taken += days[i].taken.value_or(0);
    earned += options.income[i % options.income.size()];
    if (days[i].bounty) bounties.push_back(&days[i]);
  }
  std::string listed;
  // Up to ten bounty days are named; the rest are only counted.
  for (std::size_t i = 0; i < bounties.size() && i < 10; ++i) {
    listed += (i ? ", " : "") + std::to_string(bounties[i]->day);
  }
  if (bounties.size() > 10) listed += " and " + std::to_string(bounties.size() - 10) + " more";
  std::string bounty = "no bounty";
  // One bounty names its amount; several name only the amount of the last.
  if (bounties.size() == 1) {
    bounty = "a bounty of " + text_kit::exactDollars(*bounties[0]->bounty) + " on day " + listed;
  } else if (bounties.size() > 1) {
    bounty = "bounties on days " + listed + ", the last of " +
             text_kit::exactDollars(*bounties.back()->bounty);
  }
  // The debt at the end is the last row's debt after its day, or 0 for a run with no days.
  const std::int64_t debt = days.empty() ? 0 : days.back().debt;
  return plural(static_cast<std::int64_t>(days.size()), "day") + ": " +
         text_kit::exactDollars(taken) + " taken in rent; at the end " +
         text_kit::exactDollars(saturated(options.cash + earned - taken)) + " in cash and " +
         text_kit::exactDollars(debt) + " of debt; " + bounty + ".";
}

std::string table(const RunOptions& options, const Run& run) {
  std::string out;
  for (const std::string& line : heading(options, run)) out += line + "\n";
  out += "\n";
  const std::vector<std::string> header = {"day",   "calendar",   "cash before", "due",
                                           "taken", "debt after", "unpaid"};
  // The cells are built before any row is written, because every column's width depends on all the
  // rows.
  std::vector<std::vector<std::string>> cells;
  cells.reserve(run.days.size());
  for (const Day& row : run.days) {
    const bool settled = row.settled;
    // An unsettled row shows "-" for cash, due and taken even when it holds values; debt and
    // unpaid are always shown.
    cells.push_back({std::to_string(row.day), std::to_string(row.calendar),
                     settled ? cell(row.cash) : "-", settled ? cell(row.due) : "-",
                     settled ? cell(row.taken) : "-", text_kit::exactAmount(row.debt),
                     std::to_string(row.unpaid)});
  }
  std::vector<std::size_t> widths;
  // indent adds up every column's width plus its two-space gap, which is where the notices column
  // starts, so further notices line up under the first.
  std::size_t indent = 0;
  for (std::size_t i = 0; i < header.size(); ++i) {
    std::size_t width = header[i].size();
    for (const auto& values : cells) width = std::max(width, values[i].size());
    widths.push_back(width);
    indent += width + 2;
  }
  // Each cell, the last included, is followed by two spaces, so the notices start exactly at
  // indent.
  const auto line = [&](const std::vector<std::string>& values, const std::string& notices) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
      text += rightAligned(values[i], widths[i]) + "  ";
    return text + notices + "\n";
  };
  out += line(header, "notices");
  const Day* previous = nullptr;
  for (std::size_t index = 0; index < run.days.size(); ++index) {
    const Day& row = run.days[index];
    std::vector<std::string> notices;
    // The plug-in's own notices are bracketed; the calendar note follows them unbracketed.
    for (const std::string& notice : row.notices) notices.push_back("[" + notice + "]");
    if (const auto note = calendarNote(row, previous)) notices.push_back(*note);
    out += line(cells[index], notices.empty() ? "" : notices[0]);
    for (std::size_t i = 1; i < notices.size(); ++i) {
      out += std::string(indent, ' ') + notices[i] + "\n";
    }
    if (row.bounty) {
      out += "  >>> day " + std::to_string(row.day) + ": a bounty of " +
             text_kit::exactDollars(*row.bounty) + " lands on the player\n";
    }
    // previous moves on every row, settled or not, so calendarNote always compares a row with the
    // one just before it.
    previous = &row;
  }
  out += "\n" + closing(options, run.days) + "\n";
  return out;
}

std::string csv(const std::vector<Day>& days) {
  std::string out = "day,calendar,cash_before,due,taken,debt_after,unpaid_days,bounty,notices\n";
  out.reserve(out.size() + days.size() * 48);
  // The comma is always written and the number only when present, so an absent sum leaves an empty
  // field.
  const auto value = [&out](const std::optional<std::int64_t>& amount) {
    if (amount) appendJsonNumber(out, *amount);
    out += ',';
  };
  for (const Day& row : days) {
    appendJsonNumber(out, row.day);
    out += ',';
    appendJsonNumber(out, row.calendar);
    out += ',';
    value(row.cash);
    value(row.due);
    value(row.taken);
    appendJsonNumber(out, row.debt);
    out += ',';
    appendJsonNumber(out, row.unpaid);
    out += ',';
    // The bounty's comma comes from value, and the notices close the row with no comma after them.
    value(row.bounty);
    appendCsvNotices(out, row.notices);
    out += '\n';
  }
  return out;
}

}  // namespace simulation
