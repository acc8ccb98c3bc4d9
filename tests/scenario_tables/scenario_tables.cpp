#include "scenario_tables.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "dollar_cases.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// The unpaid days a probe watches for the first bounty.
constexpr int kMaxUnpaidDays = 40;

// The host's turn after each day's pass: the next day while `more` says so.
template <typename More>
class Days final : public HostTurn {
 public:
  Days(Game& game, const Observed& observed, More& more)
      : game_(game), observed_(observed), more_(more) {}
  bool next() override {
    if (!more_(observed_, day_)) return false;
    game_.setDay(++day_);
    return game_.askPasses(1);
  }

 private:
  Game& game_;
  const Observed& observed_;
  More& more_;
  std::int32_t day_ = 1;
};

// A table verb's quiet loads, in a scratch directory of their own or in the scenario's working
// directory; the working directory is the scenario's again afterwards (the day and the cash are
// left as the last probe set them).
class Probe {
 public:
  Probe(Game& game, Platform& platform, ProbeDirectory where = ProbeDirectory::Scratch)
      : game_(game), platform_(platform), inScratch_(where == ProbeDirectory::Scratch) {
    const std::optional<fs::path> here = currentPath();
    if (here && (!inScratch_ || platform_.enterScratchDirectory())) previous_ = here;
  }
  ~Probe() {
    game_.observe(nullptr);
    game_.setQuiet(false);
    std::error_code ignored;
    if (previous_) fs::current_path(*previous_, ignored);
  }
  bool ready() const { return previous_.has_value(); }
  std::string moduleVariables() { return platform_.moduleVariables(); }

  // Empties the scratch directory for the next case; the scenario's own directory is left as
  // it is.
  void clear() {
    if (!inScratch_) return;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", ignored)) {
      fs::remove_all(entry.path(), ignored);
    }
  }

  // A fresh quiet load with `cash`, then a pass on each new day while `more` says so.
  template <typename More>
  Observed play(const std::string& plugin, std::int64_t cash, More more) {
    Observed observed;
    game_.setQuiet(true);
    game_.observe(&observed);
    game_.setCash(cash);
    game_.setDay(1);
    if (game_.load(plugin) && game_.askPasses(1)) {
      Days<More> days(game_, observed, more);
      game_.drive(days);
    }
    game_.unload();
    game_.observe(nullptr);
    game_.setQuiet(false);
    return observed;
  }

 private:
  static std::optional<fs::path> currentPath() {
    std::error_code error;
    fs::path path = fs::current_path(error);
    if (error) return std::nullopt;
    return path;
  }

  Game& game_;
  Platform& platform_;
  bool inScratch_;
  std::optional<fs::path> previous_;
};

std::string utf8Text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool writeBytes(const fs::path& path, const std::string& bytes) {
  std::error_code ignored;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ignored);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

std::optional<std::string> readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // read() turns a failed read (a directory, on Linux) into badbit rather than an exception.
  std::string bytes;
  char buffer[4096];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) bytes.append(buffer, file.gcount());
  if (file.bad()) return std::nullopt;
  return bytes;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a quoted text that starts at `at`; `at` moves past its closing quote.
std::optional<std::string> unquote(const std::string& line, std::size_t& at) {
  if (at >= line.size() || line[at] != '"') return std::nullopt;
  std::string bytes;
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      ++at;
      return bytes;
    }
    if (c != '\\') {
      bytes += c;
      continue;
    }
    if (++at >= line.size()) return std::nullopt;
    switch (line[at]) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case '\\':
      case '"':
        bytes += line[at];
        break;
      case 'x': {
        const int high = at + 1 < line.size() ? hexDigit(line[at + 1]) : -1;
        const int low = at + 2 < line.size() ? hexDigit(line[at + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

// A table line. `bytesFile` names the file that holds BYTES when the line gives one (@PATH).
struct ConfigCase {
  std::string name, where, bytes, dailyRent, bountyAfterDays;
  fs::path bytesFile;
};

// The next blank-separated word from `at`; empty at the end of the line.
std::string word(const std::string& line, std::size_t& at) {
  const std::size_t start = line.find_first_not_of(" \t", at);
  if (start == std::string::npos) {
    at = line.size();
    return "";
  }
  at = line.find_first_of(" \t", start);
  if (at == std::string::npos) at = line.size();
  return line.substr(start, at - start);
}

// `folder` is the table's, where a relative @PATH starts.
std::optional<ConfigCase> parseCase(const std::string& line, const fs::path& folder) {
  ConfigCase c;
  std::size_t at = 0;
  c.name = word(line, at);
  c.where = word(line, at);
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return std::nullopt;
  const bool fromFile = line[at] == '@';
  std::optional<std::string> text;
  if (!fromFile) {
    text = unquote(line, at);
  } else if (line.compare(at + 1, 1, "\"") == 0) {
    text = unquote(line, ++at);  // quoted, a PATH may hold blanks, as players' folders do
  } else {
    text = word(line, at).substr(1);
  }
  if (!text || (fromFile && text->empty())) return std::nullopt;
  if (fromFile) {
    c.bytesFile = folder / utf8Path(*text);  // an absolute PATH replaces `folder`
  } else {
    c.bytes = *text;
  }
  c.dailyRent = word(line, at);
  c.bountyAfterDays = word(line, at);
  if (c.where.empty() || c.bountyAfterDays.empty() || !word(line, at).empty()) return std::nullopt;
  return c;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Every case of `table` with its bytes, read before a probe leaves the scenario's working
// directory (a relative TABLE or @PATH starts there); a fault for each line or file that
// cannot be read.
std::vector<ConfigCase> readCases(Game& game, const char* verb, const std::string& table) {
  const std::optional<std::string> text = readBytes(utf8Path(table));
  if (!text) {
    game.fail("%s: cannot open %s", verb, table.c_str());
    return {};
  }
  const std::vector<std::string> lines = splitLines(*text);
  const fs::path folder = utf8Path(table).parent_path();
  std::vector<ConfigCase> cases;
  for (int number = 1; number <= static_cast<int>(lines.size()); ++number) {
    const std::string& line = lines[number - 1];
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::optional<ConfigCase> c = parseCase(line, folder);
    if (!c) {
      game.fail("%s line %d: cannot read \"%s\"", table.c_str(), number, excerpt(line).c_str());
      continue;
    }
    if (!c->bytesFile.empty()) {
      std::optional<std::string> bytes = readBytes(c->bytesFile);
      if (!bytes) {
        game.fail("config %s: cannot read %s", c->name.c_str(), utf8Text(c->bytesFile).c_str());
        continue;
      }
      c->bytes = std::move(*bytes);
    }
    cases.push_back(std::move(*c));
  }
  return cases;
}

// What the probes below show of the settings, as the table writes it.
struct Observations {
  std::string dailyRent, bountyAfterDays;
};

std::optional<std::int32_t> parseInt32(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string beyondTheProbe() {
  return std::string(">").append(std::to_string(kMaxUnpaidDays));
}

std::optional<std::int32_t> int32At(const std::string& bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(std::int32_t)) return std::nullopt;
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// DailyRent: what a first day takes from a player with all the cash there is (no debt yet).
std::string measureDailyRent(Probe& probe, const std::string& plugin) {
  const Observed paid = probe.play(plugin, INT32_MAX, [](const Observed&, int) { return false; });
  return paid.removed.empty() ? "none" : std::to_string(paid.removed.front());
}

// Values of BountyAfterDays that nothing else in a plug-in's variables holds: where both land
// after the plug-in read them is where it keeps the setting.
constexpr std::int32_t kBountyMarks[] = {1234567891, -987654321};

// Where the plug-in keeps BountyAfterDays among its module variables. No host call shows the
// setting itself, only the day of its first bounty: every value below 2 brings it on the first
// unpaid day and every value past the days a probe watches never. So the probe reads the value
// the plug-in holds, and holds the bounties it sees to it.
std::optional<std::size_t> findBountyAfterDays(Game& game, Platform& platform,
                                               const std::string& plugin) {
  Probe probe(game, platform);
  if (!probe.ready()) return std::nullopt;
  std::vector<std::size_t> slots;
  for (const std::int32_t mark : kBountyMarks) {
    if (!writeBytes("rent_config.ini",
                    std::string("BountyAfterDays=").append(std::to_string(mark)).append("\n"))) {
      return std::nullopt;
    }
    std::string variables;
    probe.play(plugin, INT32_MAX, [&](const Observed&, int) {
      variables = probe.moduleVariables();
      return false;
    });
    std::vector<std::size_t> found;
    for (std::size_t at = 0; at + sizeof mark <= variables.size(); at += sizeof mark) {
      if (int32At(variables, at) == mark &&
          (slots.empty() || std::count(slots.begin(), slots.end(), at))) {
        found.push_back(at);
      }
    }
    slots = std::move(found);
  }
  if (slots.size() != 1) return std::nullopt;
  return slots.front();
}

// What a player with the least cash there is saw in the days a probe watched: the unpaid days
// to the first bounty ("<=1" on the first), none in all of them, or "?" when a day was paid and
// the count started again.
std::string bountySeen(const Observed& unpaid, int unpaidDays) {
  if (!unpaid.removed.empty()) return "?";
  if (unpaid.bounties == 0) return beyondTheProbe();
  return unpaidDays <= 1 ? "<=1" : std::to_string(unpaidDays);
}

// BountyAfterDays as the plug-in holds it once it has read its file, and what such a player
// saw of it.
struct BountyMeasure {
  std::optional<std::int32_t> held;
  std::string seen;
};

BountyMeasure measureBountyAfterDays(Probe& probe, const std::string& plugin, std::size_t slot) {
  BountyMeasure measure;
  int unpaidDays = 0;
  const Observed unpaid = probe.play(plugin, INT32_MIN, [&](const Observed& seen, int day) {
    if (day == 1) measure.held = int32At(probe.moduleVariables(), slot);
    unpaidDays = day;
    return seen.bounties == 0 && seen.removed.empty() && day < kMaxUnpaidDays;
  });
  measure.seen = bountySeen(unpaid, unpaidDays);
  return measure;
}

// What bountySeen shows for these settings. The player's cash, the least there is, leaves a day
// unpaid while the due sum is above it. The plug-in holds debt + rent at the
// bounds of int32 rather than letting it wrap, so only a negative rent brings the sum down to
// that cash; that day is paid.
std::string bountyObservation(std::int32_t dailyRent, std::int32_t bountyAfterDays) {
  const std::int64_t bountyDay = std::max(bountyAfterDays, 1);  // 0 and below act as 1
  // Each unpaid day lowers the due sum by the rent's size until it is held at INT32_MIN.
  const std::int64_t fall = -std::int64_t{dailyRent};
  const std::int64_t paidDay =
      dailyRent < 0 ? (-std::int64_t{INT32_MIN} + fall - 1) / fall : INT64_MAX;
  if (paidDay <= std::min<std::int64_t>(bountyDay, kMaxUnpaidDays)) return "?";
  if (bountyDay > kMaxUnpaidDays) return beyondTheProbe();
  return bountyDay <= 1 ? "<=1" : std::to_string(bountyDay);
}

// What a column expects the probe to show: the column as written, or N for "=N" (the setting
// N, which the probes show as it is).
std::optional<std::string> expectedObservation(const std::string& column) {
  if (!column.starts_with('=')) return column;
  const std::optional<std::int32_t> value = parseInt32(std::string_view(column).substr(1));
  if (!value) return std::nullopt;
  return std::to_string(*value);
}

}  // namespace

void runDollarTexts(Game& game, Platform& platform, const std::string& plugin) {
  Probe probe(game, platform);
  if (!probe.ready()) {
    game.fail("dollar-texts: no scratch directory");
    return;
  }
  for (const DollarCase& c : kDollarCases) {
    const std::string amount = std::to_string(c.amount);
    if (!writeBytes("rent_config.ini", std::string("DailyRent=").append(amount).append("\n"))) {
      game.fail("dollar-texts: cannot write rent_config.ini");
      return;
    }
    const Observed paid = probe.play(plugin, INT32_MAX, [](const Observed&, int) { return false; });
    const std::string notice =
        paid.notices.empty() || paid.notices[0].empty() ? "(none)" : paid.notices[0][0];
    game.note("dollars %s: %s", amount.c_str(), notice.c_str());
    const std::string expected = std::string("Paid $").append(c.text).append(" for daily rent.");
    if (notice != expected) {
      game.fail("dollars %s: the paid notice should be \"%s\"", amount.c_str(), expected.c_str());
    }
  }
}

void runConfigCases(Game& game, Platform& platform, const std::string& table,
                    const std::string& plugin, ProbeDirectory where) {
  const char* verb = where == ProbeDirectory::Scratch ? "config-cases" : "config-cases-here";
  const std::vector<ConfigCase> cases = readCases(game, verb, table);
  const std::optional<std::size_t> bountySlot = findBountyAfterDays(game, platform, plugin);
  if (!bountySlot) {
    game.fail("%s: cannot find where the plug-in keeps BountyAfterDays", verb);
    return;
  }
  Probe probe(game, platform, where);
  if (!probe.ready()) {
    game.fail("%s: no directory to probe in", verb);
    return;
  }
  if (where == ProbeDirectory::Working) {
    // Says where the plug-in runs: the table's files alone cannot show it.
    std::error_code ignored;
    game.note("%s in %s", verb, utf8Text(fs::current_path(ignored)).c_str());
  }
  for (const ConfigCase& c : cases) {
    const std::optional<std::string> expectedRent = expectedObservation(c.dailyRent);
    const std::optional<std::string> expectedDays = expectedObservation(c.bountyAfterDays);
    if (!expectedRent || !expectedDays) {
      game.fail("config %s: cannot read the settings %s %s", c.name.c_str(), c.dailyRent.c_str(),
                c.bountyAfterDays.c_str());
      continue;
    }
    probe.clear();
    if (!writeBytes(utf8Path(c.where), c.bytes)) {
      game.fail("config %s: cannot write %s", c.name.c_str(), c.where.c_str());
      continue;
    }
    const std::string rent = measureDailyRent(probe, plugin);
    const BountyMeasure bounty = measureBountyAfterDays(probe, plugin, *bountySlot);
    const Observations seen{rent, bounty.held ? std::to_string(*bounty.held) : "none"};
    game.note("config %s: DailyRent %s, BountyAfterDays %s", c.name.c_str(), seen.dailyRent.c_str(),
              seen.bountyAfterDays.c_str());
    if (seen.dailyRent != *expectedRent || seen.bountyAfterDays != *expectedDays) {
      game.fail(
          "config %s: the plug-in shows DailyRent %s, BountyAfterDays %s; the table "
          "expects DailyRent %s, BountyAfterDays %s",
          c.name.c_str(), seen.dailyRent.c_str(), seen.bountyAfterDays.c_str(),
          expectedRent->c_str(), expectedDays->c_str());
    }
    // The bounties a player sees are the ones the value it holds brings.
    const std::optional<std::int32_t> rentTaken = parseInt32(rent);
    if (bounty.held && rentTaken && bountyObservation(*rentTaken, *bounty.held) != bounty.seen) {
      game.fail(
          "config %s: the plug-in holds BountyAfterDays %d, yet a player with the least cash "
          "saw the first bounty after %s unpaid days, not %s",
          c.name.c_str(), *bounty.held, bounty.seen.c_str(),
          bountyObservation(*rentTaken, *bounty.held).c_str());
    }
  }
}

void writeConfigCaseFiles(Game& game, const std::string& table, const std::string& folder) {
  const std::vector<ConfigCase> cases = readCases(game, "config-case-files", table);
  for (const ConfigCase& c : cases) {
    if (!writeBytes(utf8Path(folder) / utf8Path(c.name) / utf8Path(c.where), c.bytes)) {
      game.fail("config %s: cannot write %s in %s", c.name.c_str(), c.where.c_str(),
                folder.c_str());
    }
  }
  game.note("config-case-files: %d cases in %s", static_cast<int>(cases.size()), folder.c_str());
}

namespace {

bool dollarTexts(Game& game, Platform& platform, const Words& words) {
  runDollarTexts(game, platform, words[1]);
  return true;
}

bool configCases(Game& game, Platform& platform, const Words& words) {
  runConfigCases(game, platform, words[1], words[2], ProbeDirectory::Scratch);
  return true;
}

bool configCasesHere(Game& game, Platform& platform, const Words& words) {
  runConfigCases(game, platform, words[1], words[2], ProbeDirectory::Working);
  return true;
}

bool configCaseFiles(Game& game, Platform&, const Words& words) {
  writeConfigCaseFiles(game, words[1], words[2]);
  return true;
}

[[maybe_unused]] const bool kAdded = [] {
  addVerb("dollar-texts", 2, dollarTexts);
  addVerb("config-cases", 3, configCases);
  addVerb("config-cases-here", 3, configCasesHere);
  addVerb("config-case-files", 3, configCaseFiles);
  return true;
}();

}  // namespace

}  // namespace scenario
