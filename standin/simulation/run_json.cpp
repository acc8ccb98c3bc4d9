/*
 * Writes the planner page's JSON by appending text. runJson gives the run-wide fields, daysJson a
 * slice of day rows, and chartJson the chart's columns. Keys are written by hand in sorted order,
 * so the output matches nlohmann's sorted dump. The texts come from the same functions as the
 * table, so the page and rentsim agree.
 */
#include "run_json.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "chart_points.h"
#include "json_text.h"
#include "money_text.h"
#include "outputs.h"
#include "shown_text.h"

namespace simulation {
namespace {

// Keys in the order nlohmann::json writes them (sorted), which the page's tests compare. Written
// key by key, alike as the keys look: a long run writes a day's row for each page it shows.
void appendDay(std::string& out, const Day& row, const Day* previous) {
  // For an unsettled row or an absent value the text key holds "-", even when the number key
  // beside it holds a value, just as the table's cells do.
  const auto text = [&](const char* key, const std::optional<std::int64_t>& value) {
    appendJsonKey(out, key);
    if (row.settled && value) {
      appendJsonString(out, text_kit::exactAmount(*value));
    } else {
      out += "\"-\"";
    }
    // Each text field ends in a comma, so the key after it is written with none in front.
    out += ',';
  };
  out += "{\"bounty\":";
  appendJsonNumberOrNull(out, row.bounty);
  out += ",\"bounty_text\":";
  if (row.bounty) {
    // The bounty's text uses exactDollars, while every other text uses exactAmount.
    appendJsonString(out, text_kit::exactDollars(*row.bounty));
  } else {
    out += "null";
  }
  out += ",\"calendar\":";
  appendJsonNumber(out, row.calendar);
  out += ",\"cash\":";
  appendJsonNumberOrNull(out, row.cash);
  out += ',';
  text("cash_text", row.cash);
  appendJsonKey(out, "day");
  appendJsonNumber(out, row.day);
  out += ",\"debt\":";
  appendJsonNumber(out, row.debt);
  out += ",\"debt_text\":";
  appendJsonString(out, text_kit::exactAmount(row.debt));
  out += ",\"due\":";
  appendJsonNumberOrNull(out, row.due);
  out += ',';
  text("due_text", row.due);
  appendJsonKey(out, "note");
  // The note compares the row with the one before it, even across a slice's start, because
  // daysJson passes days[from - 1] there.
  appendJsonStringOrNull(out, calendarNote(row, previous));
  out += ",\"notices\":[";
  for (std::size_t i = 0; i < row.notices.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, row.notices[i]);
  }
  // settled is written between notices and taken to keep the keys sorted.
  out += row.settled ? "],\"settled\":true," : "],\"settled\":false,";
  appendJsonKey(out, "taken");
  appendJsonNumberOrNull(out, row.taken);
  out += ',';
  text("taken_text", row.taken);
  appendJsonKey(out, "unpaid");
  appendJsonNumber(out, row.unpaid);
  out += '}';
}

// {"Name": value, ...}, by the names of rent_config::kSettings in sorted order.
void appendSettings(std::string& out, const Settings& settings) {
  // Indices are sorted by setting name, so each value is still read from its own kSettings
  // position.
  std::array<std::size_t, rent_config::kSettingCount> order{};
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    return rent_config::kSettings[a].name < rent_config::kSettings[b].name;
  });
  out += '{';
  for (const std::size_t i : order) {
    // Compared with order.front() so that only the first entry written goes without a comma.
    if (i != order.front()) out += ',';
    appendJsonKey(out, rent_config::kSettings[i].name);
    appendJsonNumber(out, settings.values[i]);
  }
  out += '}';
}

}  // namespace

std::string runJson(const RunOptions& options, const Run& run) {
  const Settings& settings = run.settings;
  std::string out = "{";
  appendJsonKey(out, "closing");
  appendJsonString(out, closing(options, run.days));
  out += ',';
  appendJsonKey(out, "day_count");
  appendJsonNumber(out, static_cast<std::int64_t>(run.days.size()));
  // Output from a finished run always has a null error and ok set to true.
  out += ",\"error\":null,";
  appendJsonKey(out, "exit_status");
  // Without a settings file the exit status is 0 and needs_look is false, whatever the check
  // found.
  appendJsonNumber(out, options.config ? settings.checkStatus : 0);
  out += options.config && settings.needsLook ? ",\"needs_look\":true" : ",\"needs_look\":false";
  out += ",\"ok\":true,";
  appendJsonKey(out, "precision_note");
  appendJsonStringOrNull(
      out, precisionNote(settingValue(settings, rent_config::Key::DailyRent), run.days));
  out += ",\"settings\":";
  appendSettings(out, settings);
  out += ',';
  appendJsonKey(out, "settings_text");
  appendJsonString(out, settingValues(settings));
  out += ',';
  appendJsonKey(out, "summary");
  appendJsonString(out, settings.summary);
  out += '}';
  return out;
}

std::string daysJson(const std::vector<Day>& days, std::size_t from, std::size_t count) {
  // A start past the end gives "[]", and the count is clamped to what is left: 10 days from 8 with
  // count 5 write rows 8 and 9.
  const std::size_t first = std::min(from, days.size());
  const std::size_t end = first + std::min(count, days.size() - first);
  std::string out = "[";
  out.reserve((end - first) * 360 + 2);
  for (std::size_t index = first; index < end; ++index) {
    if (index > first) out += ',';
    appendDay(out, days[index], index > 0 ? &days[index - 1] : nullptr);
  }
  out += ']';
  return out;
}

std::string chartJson(const std::vector<Day>& days) {
  const std::vector<std::size_t> points = chartPoints(days);
  std::string out;
  out.reserve(points.size() * 40 + 64);
  // sum maps a day to an optional value; day and debt are wrapped so that every column goes
  // through appendJsonNumberOrNull.
  const auto column = [&](const char* key, auto sum) {
    appendJsonKey(out, key);
    out += '[';
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) out += ',';
      appendJsonNumberOrNull(out, sum(days[points[i]]));
    }
    out += ']';
  };
  out += '{';
  column("bounty", [](const Day& day) { return day.bounty; });
  out += ',';
  column("cash", [](const Day& day) { return day.cash; });
  out += ',';
  column("day", [](const Day& day) { return std::optional<std::int64_t>(day.day); });
  out += ',';
  column("debt", [](const Day& day) { return std::optional<std::int64_t>(day.debt); });
  out += '}';
  return out;
}

}  // namespace simulation
