#include "simulation.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "rent/dollars.h"
#include "report.h"
#include "scenario.h"
#include "wasm_platform.h"

namespace planner {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Three centuries of game days, as rentsim allows.
constexpr int kMaxDays = 100000;
// Where a run's plug-in looks for its settings.
const fs::path kRunFolder = "/rent-planner-run";

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string quoted(std::string_view text) {
  std::string shown(text.substr(0, 24));
  if (text.size() > 24) shown = shown.substr(0, 21) + "...";
  return "'" + shown + "'";
}

// A whole number as rentsim reads one: a sign, then digits; more than 18 digits count as the
// sign times 10^18, out of every range here.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
  std::int64_t value = 1'000'000'000'000'000'000;
  if (text.size() <= 18) std::from_chars(text.data(), text.data() + text.size(), value);
  return negative ? -value : value;
}

bool int32Number(std::string_view text, std::int64_t& value, std::string& error) {
  const std::optional<std::int64_t> number = wholeNumber(text);
  if (!number) {
    error = quoted(text) + " is not a whole number";
    return false;
  }
  if (*number < INT32_MIN || *number > INT32_MAX) {
    error = std::string(trimmed(text).substr(0, 24)) +
            " is out of the 32-bit range (-2147483648 to 2147483647)";
    return false;
  }
  value = *number;
  return true;
}

bool centsNumber(std::string_view text, std::int64_t& value, std::string& error) {
  if (wholeNumber(text)) return int32Number(text, value, error);
  error = quoted(text) + " is not a whole number of cents (amounts are in cents: 5000 is $50.00)";
  return false;
}

bool readDays(std::string_view text, SimulationInput& input, std::string& error) {
  const std::optional<std::int64_t> days = wholeNumber(text);
  if (!days) {
    error = quoted(text) + " is not a whole number of days";
    return false;
  }
  if (*days < 1 || *days > kMaxDays) {
    error =
        std::string(trimmed(text).substr(0, 24)) + " is not from 1 to " + std::to_string(kMaxDays);
    return false;
  }
  input.days = static_cast<int>(*days);
  return true;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

bool readIncome(std::string_view text, SimulationInput& input, std::string& error) {
  input.income.clear();
  for (std::string_view part : split(text, ',')) {
    std::int64_t value = 0;
    if (!centsNumber(part, value, error)) {
      error = "in '" + std::string(text) + "': " + error;
      return false;
    }
    input.income.push_back(value);
  }
  return true;
}

bool readJump(std::string_view text, SimulationInput& input, std::string& error) {
  const std::vector<std::string_view> parts = split(trimmed(text), ':');
  std::int64_t day = 0, delta = 0;
  if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
    error = quoted(text) + " is not DAY:DELTA (for example 5:+3 or 9:-2)";
    return false;
  }
  if (!int32Number(parts[0], day, error) || !int32Number(parts[1], delta, error)) return false;
  input.jumps[static_cast<int>(std::clamp<std::int64_t>(day, INT_MIN, INT_MAX))] = delta;
  return true;
}

// The calendar day of each game day, 1 first; empty with `error` when it cannot be.
std::vector<std::int64_t> calendarDays(const SimulationInput& input, std::string& error) {
  for (const auto& [day, delta] : input.jumps) {
    if (day < 2 || day > input.days) {
      error = "--jump " + std::to_string(day) + ":" + std::to_string(delta) +
              ": the day must be from 2 to " + std::to_string(input.days) +
              " (day 1 is where the calendar starts)";
      return {};
    }
  }
  std::vector<std::int64_t> calendar{1};
  for (int day = 2; day <= input.days; ++day) {
    const auto jump = input.jumps.find(day);
    calendar.push_back(calendar.back() + (jump == input.jumps.end() ? 1 : jump->second));
    if (calendar.back() < INT32_MIN || calendar.back() > INT32_MAX) {
      error = "on day " + std::to_string(day) + " the calendar would leave the 32-bit range";
      return {};
    }
  }
  return calendar;
}

// One game day, as the game saw it, and the plug-in's debt and unpaid days followed from that.
struct Day {
  int day = 0;
  std::int64_t calendar = 0;
  bool settled = false;
  std::optional<std::int64_t> cash, due, taken, bounty;
  std::int64_t debt = 0;
  std::int64_t unpaid = 0;
  std::vector<std::string> notices;  // each notice's texts joined with " + "
};

std::int64_t saturated(std::int64_t value) {
  return std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
}

std::int64_t traceNumber(std::string_view text) {
  const std::string digits(trimmed(text));
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    return static_cast<std::int64_t>(std::strtoull(digits.c_str(), nullptr, 16));
  }
  return std::strtoll(digits.c_str(), nullptr, 10);
}

// The trace read into days: a day for each "# day" note, its settlement from the host calls
// that follow.
class TraceReader {
 public:
  void feed(std::string_view line) {
    if (line.starts_with("# working directory ")) {
      ++run_;
      settlement_ = nullptr;
    } else if (line.starts_with("FAULT: ")) {
      faults.emplace_back(line.substr(7));
    } else if (line.starts_with("# day ") && run_ == 1) {
      Day day;
      day.day = static_cast<int>(days.size()) + 1;
      day.calendar = traceNumber(line.substr(6));
      days.push_back(day);
      settlement_ = nullptr;
    } else {
      call(line);
    }
  }

  std::vector<Day> days;
  std::vector<std::string> faults;

 private:
  void call(std::string_view line) {
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return;
    const std::string_view name = line.substr(0, open);
    const std::string_view arguments = line.substr(open + 1, close - open - 1);
    const std::string_view rest = line.substr(close + 1);
    std::optional<std::int64_t> result;
    if (rest.starts_with(" -> ")) result = traceNumber(rest.substr(4));
    if (name == "GetCalendarDay" && result) {
      calendar_ = *result;
    } else if (name == "GetCashCents" && result) {
      if (days.empty()) return;
      settlement_ = &days.back();
      settlement_->settled = true;
      settlement_->calendar = calendar_;
      settlement_->cash = *result;
    } else if (settlement_ == nullptr) {
      return;
    } else if (name == "RemoveCash") {
      settlement_->taken = traceNumber(arguments);
    } else if (name == "ReportBountyIncident") {
      const std::vector<std::string_view> values = split(arguments, ',');
      if (values.size() > 2) settlement_->bounty = traceNumber(values[2]);
    } else if (name == "SetNoticeText" && arguments.size() >= 2) {
      texts_.emplace_back(arguments.substr(1, arguments.size() - 2));
    } else if (name == "ShowNotice") {
      std::string notice;
      for (const std::string& text : texts_) notice += (notice.empty() ? "" : " + ") + text;
      settlement_->notices.push_back(notice);
      texts_.clear();
    }
  }

  int run_ = 0;
  std::int64_t calendar_ = 0;
  Day* settlement_ = nullptr;
  std::vector<std::string> texts_;
};

// The due sum, the debt and the unpaid days, which the game never sees, from what it did see:
// a paid day takes debt and rent in one sum; a bounty names the whole debt; an unpaid day adds
// the rent.
void followLedger(std::vector<Day>& days, std::int64_t rent) {
  std::int64_t debt = 0, unpaid = 0;
  for (Day& row : days) {
    if (row.settled && row.taken) {
      row.due = row.taken;
      const std::int64_t before = saturated(*row.taken - rent);
      // A debt above 0 is cleared; one of 0 or less (a negative rent) stays.
      debt = before > 0 ? 0 : before;
      unpaid = 0;
    } else if (row.settled) {
      row.due = saturated(debt + rent);
      row.taken = 0;
      debt = *row.due;
      ++unpaid;
      if (row.bounty) {
        debt = *row.bounty;
        unpaid = 0;
      }
    }
    row.debt = debt;
    row.unpaid = unpaid;
  }
}

// Exact dollars without the sign of the currency, as the table shows them; "-" for none.
std::string dollars(std::optional<std::int64_t> amount) {
  if (!amount) return "-";
  const std::int64_t magnitude = *amount < 0 ? -*amount : *amount;
  char cents[4];
  std::snprintf(cents, sizeof cents, "%02d", static_cast<int>(magnitude % 100));
  return (*amount < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

std::string money(std::int64_t amount) {
  return (amount < 0 ? "-$" : "$") + dollars(amount < 0 ? -amount : amount);
}

std::string plural(std::int64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The dollar text a notice carries for `amount`: the plug-in's own.
std::string noticeDollars(std::int64_t amount) {
  return formatDollars(static_cast<Cents>(amount)).data();
}

std::optional<std::string> precisionNote(std::int64_t rent, const std::vector<Day>& days) {
  std::vector<std::int64_t> amounts{rent};
  for (const Day& row : days) {
    if (row.bounty) amounts.push_back(*row.bounty);
  }
  std::vector<std::int64_t> differing;
  for (std::int64_t amount : amounts) {
    if (noticeDollars(amount) != dollars(amount) &&
        std::find(differing.begin(), differing.end(), amount) == differing.end()) {
      differing.push_back(amount);
    }
  }
  if (differing.empty()) return std::nullopt;
  std::string listed;
  for (std::size_t i = 0; i < differing.size() && i < 3; ++i) {
    listed += (i ? ", $" : "$") + noticeDollars(differing[i]) + " for " +
              std::to_string(differing[i]) + " cents";
  }
  if (differing.size() > 3) listed += " and " + std::to_string(differing.size() - 3) + " more";
  return "Notices show amounts in single precision: " + listed + ".";
}

std::optional<std::string> calendarNote(const Day& row, const Day* previous) {
  if (!row.settled) return "(the calendar did not change: nothing settled)";
  if (previous == nullptr) return std::nullopt;
  const std::int64_t step = row.calendar - previous->calendar;
  if (step > 1) return "(" + plural(step, "day") + " passed: one day's rent)";
  if (step < 0) return "(the calendar went back " + plural(-step, "day") + ": one day's rent)";
  return std::nullopt;
}

std::string closing(const SimulationInput& input, const std::vector<Day>& days) {
  std::int64_t taken = 0, earned = 0;
  std::vector<const Day*> bounties;
  for (std::size_t i = 0; i < days.size(); ++i) {
    taken += days[i].taken.value_or(0);
    earned += input.income[i % input.income.size()];
    if (days[i].bounty) bounties.push_back(&days[i]);
  }
  std::string listed;
  for (std::size_t i = 0; i < bounties.size() && i < 10; ++i) {
    listed += (i ? ", " : "") + std::to_string(bounties[i]->day);
  }
  if (bounties.size() > 10) listed += " and " + std::to_string(bounties.size() - 10) + " more";
  std::string bounty = "no bounty";
  if (bounties.size() == 1) {
    bounty = "a bounty of " + money(*bounties[0]->bounty) + " on day " + listed;
  } else if (bounties.size() > 1) {
    bounty = "bounties on days " + listed + ", the last of " + money(*bounties.back()->bounty);
  }
  return plural(static_cast<std::int64_t>(days.size()), "day") + ": " + money(taken) +
         " taken in rent; at the end " + money(saturated(input.cash + earned - taken)) +
         " in cash and " + money(days.back().debt) + " of debt; " + bounty + ".";
}

// A CSV field as Python's csv module writes it: quoted when it holds a comma, a quote or a
// line break, its quotes doubled.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string csvOf(const std::vector<Day>& days) {
  std::string out = "day,calendar,cash_before,due,taken,debt_after,unpaid_days,bounty,notices\n";
  const auto value = [](std::optional<std::int64_t> amount) {
    return amount ? std::to_string(*amount) : std::string();
  };
  for (const Day& row : days) {
    std::string notices;
    for (const std::string& notice : row.notices)
      notices += (notices.empty() ? "" : " | ") + notice;
    out += std::to_string(row.day) + "," + std::to_string(row.calendar) + "," + value(row.cash) +
           "," + value(row.due) + "," + value(row.taken) + "," + std::to_string(row.debt) + "," +
           std::to_string(row.unpaid) + "," + value(row.bounty) + "," + csvField(notices) + "\n";
  }
  return out;
}

struct Run {
  std::vector<Day> days;
  json report;
};

// Plays the days under the stand-in host; false with `error` when the inputs or the run fail.
bool play(const SimulationInput& input, Run& run, std::string& error) {
  const std::vector<std::int64_t> calendar = calendarDays(input, error);
  if (calendar.empty()) return false;
  std::error_code ignored;
  fs::remove_all(kRunFolder, ignored);
  fs::create_directories(kRunFolder, ignored);
  const fs::path config = kRunFolder / "rent_config.ini";
  if (input.config) {
    std::ofstream(config, std::ios::binary)
        .write(input.config->data(), static_cast<std::streamsize>(input.config->size()));
  }
  run.report = json::parse(config_check::jsonReport(config_check::checkSettingsFile(config)));

  std::string lines = "cwd " + kRunFolder.string() + "\ncash " + std::to_string(input.cash) + "\n";
  for (std::size_t index = 0; index < calendar.size(); ++index) {
    lines += "day " + std::to_string(calendar[index]) + "\n";
    if (index == 0) lines += "load RentPlugin.asi\n";
    lines += "pass 1\n";
    const std::int64_t earned = input.income[index % input.income.size()];
    if (earned != 0) lines += "income " + std::to_string(earned) + "\n";
  }
  lines += "unload\n";

  std::FILE* scenario = fmemopen(lines.data(), lines.size(), "r");
  char* traceText = nullptr;
  std::size_t traceSize = 0;
  std::FILE* trace = open_memstream(&traceText, &traceSize);
  if (scenario == nullptr || trace == nullptr) {
    error = "no memory for the run";
    return false;
  }
  {
    WasmPlatform platform;
    scenario::Game game(platform, trace);
    scenario::run(scenario, game, platform);
  }
  std::fclose(scenario);
  std::fclose(trace);
  TraceReader reader;
  for (std::string_view line : split(std::string_view(traceText, traceSize), '\n')) {
    reader.feed(line);
  }
  std::free(traceText);
  fs::current_path("/", ignored);
  fs::remove_all(kRunFolder, ignored);
  if (!reader.faults.empty()) {
    error = "the plug-in broke the host's contract: " + reader.faults.front();
    return false;
  }
  if (reader.days.size() != calendar.size()) {
    error = "the trace holds " + std::to_string(reader.days.size()) + " of " +
            std::to_string(calendar.size()) + " days";
    return false;
  }
  run.days = std::move(reader.days);
  followLedger(run.days, run.report["settings"]["DailyRent"].get<std::int64_t>());
  return true;
}

json amount(std::optional<std::int64_t> value) {
  return value ? json(*value) : json(nullptr);
}

}  // namespace

std::optional<SimulationInput> readInputs(std::string_view days, std::string_view cash,
                                          std::string_view income, std::string_view jumps,
                                          std::string& error) {
  SimulationInput input;
  if (!readDays(days, input, error) || !centsNumber(cash, input.cash, error) ||
      !readIncome(income, input, error)) {
    return std::nullopt;
  }
  for (std::string_view jump : split(jumps, ',')) {
    if (!trimmed(jump).empty() && !readJump(jump, input, error)) return std::nullopt;
  }
  return input;
}

std::optional<SimulationInput> readScenarioFile(std::string_view text, std::string& error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  SimulationInput input;
  int number = 0;
  for (std::string_view raw : split(text, '\n')) {
    ++number;
    std::string_view line = trimmed(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    const std::size_t blank = line.find_first_of(" \t");
    std::string_view name = line.substr(0, blank);
    std::string value(blank == std::string_view::npos ? "" : trimmed(line.substr(blank)));
    name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = std::string(name.substr(equals + 1)) + (value.empty() ? "" : " " + value);
      name = name.substr(0, equals);
    }
    const std::string where = "line " + std::to_string(number) + ": ";
    bool ok = true;
    if (name == "days") {
      ok = readDays(value, input, error);
    } else if (name == "cash") {
      ok = centsNumber(value, input.cash, error);
    } else if (name == "income") {
      ok = readIncome(value, input, error);
    } else if (name == "jump") {
      ok = readJump(value, input, error);
    } else if (name == "config") {
      input.configName = value;
    } else if (name == "no-config") {
      input.configName.clear();
    } else if (name != "csv" && name != "trace" && name != "plot" && name != "check") {
      error = "'" + std::string(name) + "' is no option of a scenario file";
      ok = false;
    }
    if (!ok) {
      error = where + error;
      return std::nullopt;
    }
  }
  return input;
}

std::string simulationCsv(const SimulationInput& input, std::string& error) {
  Run run;
  return play(input, run, error) ? csvOf(run.days) : std::string();
}

std::string simulationJson(const SimulationInput& input) {
  json out = {{"ok", false}, {"error", nullptr}};
  std::string error;
  Run run;
  if (!play(input, run, error)) {
    out["error"] = error;
    return out.dump();
  }
  const std::int64_t rent = run.report["settings"]["DailyRent"].get<std::int64_t>();
  out["ok"] = true;
  out["settings"] = run.report["settings"];
  out["summary"] = run.report["summary"];
  out["exit_status"] = input.config ? run.report["exit_status"] : json(0);
  const std::optional<std::string> note = precisionNote(rent, run.days);
  out["precision_note"] = note ? json(*note) : json(nullptr);
  json rows = json::array();
  const Day* previous = nullptr;
  for (const Day& row : run.days) {
    const std::optional<std::string> calendar = calendarNote(row, previous);
    rows.push_back({{"day", row.day},
                    {"calendar", row.calendar},
                    {"settled", row.settled},
                    {"cash", amount(row.cash)},
                    {"due", amount(row.due)},
                    {"taken", amount(row.taken)},
                    {"debt", row.debt},
                    {"unpaid", row.unpaid},
                    {"bounty", amount(row.bounty)},
                    {"cash_text", dollars(row.settled ? row.cash : std::nullopt)},
                    {"due_text", dollars(row.settled ? row.due : std::nullopt)},
                    {"taken_text", dollars(row.settled ? row.taken : std::nullopt)},
                    {"debt_text", dollars(row.debt)},
                    {"bounty_text", row.bounty ? json(money(*row.bounty)) : json(nullptr)},
                    {"notices", row.notices},
                    {"note", calendar ? json(*calendar) : json(nullptr)}});
    previous = &row;
  }
  out["rows"] = rows;
  out["closing"] = closing(input, run.days);
  out["csv"] = csvOf(run.days);
  return out.dump();
}

}  // namespace planner
