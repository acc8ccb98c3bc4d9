/*
 * Reads what a run plays from three sources (rentsim's command line, a scenario file's lines and
 * the page's four fields) into one RunOptions, with the same parsers and error words for each.
 * wholeNumber underlies the number readers (int32Value, dayCount, centsValue, incomeList,
 * jumpValue), and setOption applies one value once the option's name has been found in kOptions.
 * readLine and readArguments each split a name from its value in their own way before calling
 * setOption; readFields calls the readers directly. finishOptions must run after all reading: it
 * checks options against each other and builds the calendar from the jumps, and readFields ends by
 * calling it.
 */
#include "run_options.h"

#include <charconv>
#include <climits>

#include "blanks.h"
#include "lines.h"
#include "money_text.h"
#include "shown_text.h"
#include "unicode_forms.h"

namespace simulation {
namespace {

using Text = std::string_view;

// Always gives at least one part: "a,,b" gives "a", "" and "b", and a trailing separator gives a
// trailing empty part. When no separator is left, end is npos and substr clamps the length to the
// rest of the text.
std::vector<Text> split(Text text, char separator) {
  std::vector<Text> parts;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end - at));
    if (end == Text::npos) return parts;
    at = end + 1;
  }
}

// The whole number `text` spells, or none. One of over 18 digits counts as its sign times
// 10^18: out of every range here.
std::optional<std::int64_t> wholeNumber(Text text) {
  text = text_kit::trimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!text_kit::allDigits(text)) return std::nullopt;
  // Strips leading zeros but keeps at least one digit, so "007" becomes "7" and "000" becomes "0".
  // The 18-digit test below then counts only significant digits.
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
  // At most 18 digits always fit an int64, so from_chars never overflows here. Longer input keeps
  // 10^18, which is outside int32 and outside 1..kMaxDays. For example, "-0000123" gives -123.
  std::int64_t value = 1'000'000'000'000'000'000;
  if (text.size() <= 18) std::from_chars(text.data(), text.data() + text.size(), value);
  return negative ? -value : value;
}

// Out-of-range input is echoed through shown(cut(...)) rather than quoted, so "3000000000" reads
// as 3000000000 followed by the range message, without quotes.
bool int32Value(Text text, std::int64_t& value, std::string& error) {
  const std::optional<std::int64_t> number = wholeNumber(text);
  if (!number) {
    error = quoted(text) + " is not a whole number";
    return false;
  }
  if (*number < INT32_MIN || *number > INT32_MAX) {
    error = shown(cut(text_kit::trimBlanks(text))) +
            " is out of the 32-bit range (-2147483648 to 2147483647)";
    return false;
  }
  value = *number;
  return true;
}

// A sum written in dollars, "$50", "50.00", "-$12.5": what it is in cents, for the hint.
std::optional<std::string> dollarHint(Text text) {
  Text rest = text_kit::trimBlanks(text);
  bool negative = false;
  // The sign may stand before or after the dollar sign: "-$12.5" and "$-12.5" are both negative,
  // and a second '-' cannot cancel the first.
  const auto sign = [&] {
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
      negative = negative || rest[0] == '-';
      rest.remove_prefix(1);
    }
  };
  sign();
  if (!rest.empty() && rest[0] == '$') rest.remove_prefix(1);
  sign();
  const std::size_t point = rest.find('.');
  const Text whole = rest.substr(0, point);
  const Text fraction = point == Text::npos ? Text() : rest.substr(point + 1);
  // Refuses anything that is not a plain dollar sum. That means at most 12 whole digits (so value
  // * 100 cannot overflow), at most two decimals, and a '$' or '.' somewhere in the original text.
  if (!text_kit::allDigits(whole) || whole.size() > 12 ||
      (point != Text::npos && !text_kit::allDigits(fraction)) || fraction.size() > 2 ||
      text.find_first_of("$.") == Text::npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), value);
  std::int64_t hundredths = 0;
  if (!fraction.empty()) {
    std::from_chars(fraction.data(), fraction.data() + fraction.size(), hundredths);
    // A single decimal means tenths: in "12.5" the fraction 5 becomes 50 hundredths, so the value
    // is 12 * 100 + 50 = 1250 cents.
    if (fraction.size() == 1) hundredths *= 10;
  }
  value = value * 100 + hundredths;
  // The hint pairs the sum as exactDollars writes it with its cents, for example the dollar form
  // of -1250, then " is -1250".
  return text_kit::exactDollars(negative ? -value : value) + " is " + (negative ? "-" : "") +
         std::to_string(value);
}

bool centsValue(Text text, std::int64_t& value, std::string& error) {
  // Every whole number goes on to int32Value, so a number out of range gets the range error there.
  // Any other text is an error, with the dollar hint when dollarHint can read it and the $50.00
  // example otherwise.
  if (wholeNumber(text)) return int32Value(text, value, error);
  const std::optional<std::string> hint = dollarHint(text);
  error = quoted(text) + " is not a whole number of cents (amounts are in cents: " +
          hint.value_or("5000 is $50.00") + ")";
  return false;
}

// Valid days run from 1 to kMaxDays. Anything else is refused, so RunOptions.days stays in int
// range for the cast below.
bool dayCount(Text text, int& days, std::string& error) {
  const std::optional<std::int64_t> number = wholeNumber(text);
  if (!number) {
    error = quoted(text) + " is not a whole number of days";
    return false;
  }
  // One message for every number out of range, however far out.
  if (*number < 1 || *number > kMaxDays) {
    error =
        shown(cut(text_kit::trimBlanks(text))) + " is not from 1 to " + std::to_string(kMaxDays);
    return false;
  }
  days = static_cast<int>(*number);
  return true;
}

// Each comma-separated part must be a cents value. income is replaced only when every part passes,
// so a failed list leaves the earlier income. The part's error is wrapped as "in '<list>': ...".
bool incomeList(Text text, std::vector<std::int64_t>& income, std::string& error) {
  std::vector<std::int64_t> values;
  for (Text part : split(text, ',')) {
    std::int64_t value = 0;
    if (!centsValue(part, value, error)) {
      error = "in " + quoted(text) + ": " + error;
      return false;
    }
    values.push_back(value);
  }
  income = std::move(values);
  return true;
}

bool jumpValue(Text text, Jump& jump, std::string& error) {
  // Trims, then needs exactly two non-empty parts around one colon: "5:+3" gives day 5 and delta
  // 3, while "5:3:1" or ":3" are refused. On a bad delta, jump.day is already set; the caller then
  // drops the jump.
  const std::vector<Text> parts = split(text_kit::trimBlanks(text), ':');
  if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
    error = quoted(text) + " is not DAY:DELTA (for example 5:+3 or 9:-2)";
    return false;
  }
  return int32Value(parts[0], jump.day, error) && int32Value(parts[1], jump.delta, error);
}

enum class Option {
  Scenario,
  Days,
  Cash,
  Income,
  Jump,
  Config,
  NoConfig,
  Csv,
  Trace,
  Check,
  Plot,
  Help
};

struct OptionName {
  Text name;
  Option option;
  bool takesValue;
};

// Names are written without dashes. takesValue decides whether a value is required (true) or
// refused (false), both on the command line and in a scenario file.
constexpr OptionName kOptions[] = {
    {"scenario", Option::Scenario, true},   {"days", Option::Days, true},
    {"cash", Option::Cash, true},           {"income", Option::Income, true},
    {"jump", Option::Jump, true},           {"config", Option::Config, true},
    {"no-config", Option::NoConfig, false}, {"csv", Option::Csv, false},
    {"trace", Option::Trace, false},        {"check", Option::Check, true},
    {"plot", Option::Plot, true},           {"help", Option::Help, false},
};

const OptionName* findOption(Text name) {
  for (const OptionName& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Sets one option's value; `where` goes before a jump's later error.
bool setOption(const OptionName& option, Text value, const std::string& where, RunOptions& options,
               std::string& error) {
  // The Scenario case sets nothing: scenarioNamed reads --scenario before anything else, and
  // readLine refuses it in a file. Each failing reader's error gets the "argument --NAME: " prefix
  // at the end.
  bool ok = true;
  switch (option.option) {
    case Option::Days:
      ok = dayCount(value, options.days, error);
      break;
    case Option::Cash:
      ok = centsValue(value, options.cash, error);
      break;
    case Option::Income:
      ok = incomeList(value, options.income, error);
      break;
    case Option::Jump: {
      // The jump keeps `where` so that finishOptions, which alone knows the run's length, can name
      // the scenario line when the day is out of range.
      Jump jump{0, 0, where};
      ok = jumpValue(value, jump, error);
      if (ok) options.jumps.push_back(std::move(jump));
      break;
    }
    case Option::Config:
      options.config = std::string(value);
      break;
    case Option::NoConfig:
      options.config.reset();
      break;
    case Option::Csv:
      options.csv = true;
      break;
    case Option::Trace:
      options.trace = true;
      break;
    case Option::Check:
      options.check = std::string(value);
      break;
    case Option::Plot:
      options.plot = std::string(value);
      break;
    case Option::Help:
      options.help = true;
      break;
    case Option::Scenario:
      break;
  }
  if (!ok) error = "argument --" + std::string(option.name) + ": " + error;
  return ok;
}

std::string expectedOne(const OptionName& option) {
  return "argument --" + std::string(option.name) + ": expected one argument";
}

// The folder part of a path as given, with its separator; empty when it has none.
Text folderOf(Text path) {
  // Both separators count. "runs/a.rentsim" gives "runs/" and "a.rentsim" gives "", so joining the
  // result to a name needs no extra separator.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == Text::npos ? Text() : path.substr(0, slash + 1);
}

bool isAbsolute(Text path) {
  // A leading slash or backslash counts as absolute, as does a colon in second place, as in a
  // drive letter "C:".
  return path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':');
}

// The first byte of `line` that is no UTF-8, or npos.
std::size_t firstNonUtf8(Text line) {
  for (std::size_t at = 0; at < line.size();) {
    // decodeUtf8 reports length 0 for a byte that starts no valid UTF-8 sequence, which is how
    // every loop here spots such a byte.
    const std::size_t length = config_check::decodeUtf8(line, at).length;
    if (length == 0) return at;
    at += length;
  }
  return Text::npos;
}

// A hint for a name that holds a character standing for a blank, such as a no-break space.
std::string blankHint(Text name) {
  // Stops at the first character that unicodeForm maps to an ASCII space and names it with the
  // text before it. A byte that is not UTF-8 ends the search with no hint.
  for (std::size_t at = 0; at < name.size();) {
    const config_check::Decoded decoded = config_check::decodeUtf8(name, at);
    if (decoded.length == 0) return "";
    const config_check::UnicodeForm* form = config_check::unicodeForm(decoded.codePoint);
    if (form != nullptr && form->ascii == ' ') {
      return " (after " + quoted(name.substr(0, at)) + " comes a " +
             config_check::codePointTag(decoded.codePoint) + " " + form->name +
             ", which separates nothing here: write a space or a tab)";
    }
    at += decoded.length;
  }
  return "";
}

bool readLine(Text raw, const std::string& where, Text scenarioName, RunOptions& options,
              std::string& error) {
  // A '#' anywhere starts the comment, so no value in a scenario file can hold one.
  const Text line = raw.substr(0, raw.find('#'));
  Text rest = text_kit::trimBlanks(line);
  if (rest.empty()) return true;
  // The name runs to the first space or tab, and the trimmed rest is the value: "income 0, 40000"
  // gives the value "0, 40000", which incomeList trims part by part.
  const std::size_t blank = rest.find_first_of(" \t");
  Text name = rest.substr(0, blank);
  std::optional<std::string> value;
  if (blank != Text::npos) value = std::string(text_kit::trimBlanks(rest.substr(blank)));
  // "--days 5" and "--days=5", copied from a command line, mean "days 5".
  name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
  // "days=5" gives the name "days" and the value "5". Text after a blank is joined with one space,
  // so "days= 5" still gives "5".
  if (const std::size_t equals = name.find('='); equals != Text::npos) {
    std::string joined(name.substr(equals + 1));
    if (value) joined += (joined.empty() ? "" : " ") + *value;
    value = joined;
    name = name.substr(0, equals);
  }
  if (name.empty()) {
    error = where + quoted(text_kit::trimBlanks(raw)) + " names no option";
    return false;
  }
  // Refused before the lookup: "scenario" would nest files, and "help" and "h" only make sense on
  // a command line. "h" is not in kOptions at all.
  if (name == "scenario" || name == "help" || name == "h") {
    error = where + "'" + shown(name) + "' cannot stand in a scenario file";
    return false;
  }
  const OptionName* option = findOption(name);
  if (option == nullptr) {
    error = where + "unrecognized arguments: --" + shownWord(name) +
            (value ? " " + shownWord(*value) : "") + blankHint(name);
    return false;
  }
  // A flag such as csv followed by a value is reported as the value being an unrecognized
  // argument.
  if (!option->takesValue && value) {
    error = where + "unrecognized arguments: " + shownWord(*value);
    return false;
  }
  if (option->takesValue && !value) {
    error = where + expectedOne(*option);
    return false;
  }
  // The files a scenario names lie beside it, wherever rentsim was started from; the page has
  // no folder for them, only their names.
  const bool namesFile = option->option == Option::Config || option->option == Option::Check ||
                         option->option == Option::Plot;
  // With the scenario named "runs/a.rentsim", "config my.ini" becomes "runs/my.ini", while "config
  // /x/my.ini" is kept as written.
  if (namesFile && !isAbsolute(*value)) value = std::string(folderOf(scenarioName)) + *value;
  // setOption's error already starts with "argument --NAME: ", so the result reads "a.rentsim:4:
  // argument --days: ...".
  if (!setOption(*option, value.value_or(""), where, options, error)) {
    error = where + error;
    return false;
  }
  // Records which line asked for each output, overwriting an earlier line's; RunOptions keeps
  // these for the page.
  if (option->option == Option::Csv) options.csvLine = where;
  if (option->option == Option::Trace) options.traceLine = where;
  if (option->option == Option::Check) options.checkLine = where;
  if (option->option == Option::Plot) options.plotLine = where;
  return true;
}

}  // namespace

std::optional<std::string> scenarioNamed(const std::vector<std::string>& arguments) {
  std::optional<std::string> name;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // A trailing "--scenario" with nothing after it is skipped here; readArguments later reports
    // it as expecting one argument. Every match overwrites name, so the last one wins.
    if (arguments[i] == "--scenario" && i + 1 < arguments.size()) {
      name = arguments[++i];
    } else if (arguments[i].starts_with("--scenario=")) {
      // 11 is the length of "--scenario=", so "--scenario=a.rentsim" gives "a.rentsim".
      name = arguments[i].substr(11);
    }
  }
  return name;
}

std::string_view settingsCopy(std::string_view bytes) {
  return bytes.substr(0, kSettingsCopyLimit);
}

bool readScenario(std::string_view bytes, std::string_view name, RunOptions& options,
                  std::string& error) {
  // The size is checked before the byte-order mark is stripped. kScenarioFileLimit >> 20 prints
  // the limit in MiB: 16.
  if (bytes.size() > kScenarioFileLimit) {
    error = "the scenario file " + (name.empty() ? std::string() : shownName(name) + " ") +
            "is longer than " + std::to_string(kScenarioFileLimit >> 20) + " MiB";
    return false;
  }
  // Notepad and other editors may start the file with a byte-order mark.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::vector<text_kit::Line> found =
      text_kit::splitLines(bytes, text_kit::LineEnds::AnyNewline);
  const auto where = [&](std::size_t index) {
    return (name.empty() ? "line " + std::to_string(index + 1)
                         : shownName(name) + ":" + std::to_string(index + 1)) +
           ": ";
  };
  // The whole file is text before any line counts: a stray byte may stand for anything.
  for (std::size_t index = 0; index < found.size(); ++index) {
    const std::size_t at = firstNonUtf8(found[index].text);
    if (at != Text::npos) {
      error = where(index) + "the byte " + shown(found[index].text.substr(at, 1)) +
              " is no UTF-8: a scenario file is UTF-8 text";
      return false;
    }
  }
  // Lines apply in order, so a later line overwrites an earlier value while jumps accumulate. The
  // first bad line stops reading and leaves the earlier lines' settings in options.
  for (std::size_t index = 0; index < found.size(); ++index) {
    if (!readLine(found[index].text, where(index), name, options, error)) return false;
  }
  return true;
}

bool readArguments(const std::vector<std::string>& arguments, RunOptions& options,
                   std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "-h" ends reading at once, so arguments after it are never checked.
    if (argument == "-h") {
      options.help = true;
      return true;
    }
    // Only "--NAME" or "--NAME=VALUE" is accepted: a bare "--", single-dash words and positional
    // words are all refused.
    if (!argument.starts_with("--") || argument == "--") {
      error = "unrecognized arguments: " + shownWord(argument);
      return false;
    }
    const std::size_t equals = argument.find('=');
    // With no '=', equals is npos and the count covers the rest, so "--days" and "--days=5" both
    // look up "days".
    const OptionName* option = findOption(Text(argument).substr(2, equals - 2));
    if (option == nullptr) {
      error = "unrecognized arguments: " + shownWord(argument);
      return false;
    }
    std::string value;
    if (!option->takesValue) {
      if (equals != std::string::npos) {
        error = "argument --" + std::string(option->name) + ": ignored explicit argument " +
                quoted(argument.substr(equals + 1));
        return false;
      }
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else {
      // A value may be a negative number, never another option.
      const bool next =
          i + 1 < arguments.size() &&
          (!arguments[i + 1].starts_with('-') || arguments[i + 1] == "-" ||
           (arguments[i + 1].size() > 1 && text_kit::allDigits(arguments[i + 1].substr(1, 1))));
      if (!next) {
        error = expectedOne(*option);
        return false;
      }
      value = arguments[++i];
    }
    if (!setOption(*option, value, "", options, error)) return false;
    // --help, like -h, stops reading the remaining arguments.
    if (options.help) return true;
  }
  return true;
}

bool finishOptions(RunOptions& options, std::string& error) {
  if (options.csv && options.trace) {
    error = "argument --trace: not allowed with argument --csv";
    return false;
  }
  if (options.plot) {
    const std::string& plot = *options.plot;
    if (plotFormat(plot).empty()) {
      error = "cannot tell the format of the plot " + shownName(plot) +
              ": name it FILE.svg or FILE.png";
      return false;
    }
  }
  // The later of two jumps on one day wins; each is checked in the order given.
  std::vector<std::int64_t> delta(static_cast<std::size_t>(options.days) + 1, 1);
  for (const Jump& jump : options.jumps) {
    // Day 1 is never a jump's day, because the calendar starts there; a day past the run has no
    // day to move.
    if (jump.day < 2 || jump.day > options.days) {
      const std::string range =
          std::to_string(options.days) + " (day 1 is where the calendar starts)";
      // A field's jump is reported as jumpText writes it without naming an option. A command-line
      // or file jump is reported as "--jump DAY:DELTA", after its where prefix.
      if (jump.fromField) {
        error = "the jump " + jumpText(jump) + " is on day " + std::to_string(jump.day) +
                ", and a jump's day must be from 2 to " + range;
      } else {
        error = jump.where + "--jump " + std::to_string(jump.day) + ":" +
                std::to_string(jump.delta) + ": the day must be from 2 to " + range;
      }
      return false;
    }
    delta[static_cast<std::size_t>(jump.day)] = jump.delta;
  }
  // With days 4 and jump 3:+5, delta is [1,1,1,5,1] and the calendar becomes 1, 2, 7, 8.
  options.calendar.assign(1, 1);
  for (int day = 2; day <= options.days; ++day) {
    const std::int64_t next = options.calendar.back() + delta[static_cast<std::size_t>(day)];
    // The sum is formed in int64 and checked before it is stored, so the first game day that would
    // leave the 32-bit range is the one named.
    if (next < INT32_MIN || next > INT32_MAX) {
      error = "on day " + std::to_string(day) + " the calendar would leave the 32-bit range";
      return false;
    }
    options.calendar.push_back(next);
  }
  return true;
}

std::string plotFormat(std::string_view name) {
  // The last four characters are lowercased in ASCII, so "Chart.SVG" gives "svg". A name shorter
  // than four characters gives "".
  std::string extension(name.size() >= 4 ? name.substr(name.size() - 4) : "");
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".svg" || extension == ".png" ? extension.substr(1) : "";
}

std::string jumpText(const Jump& jump) {
  // Zero is shown with a plus, "9:+0". A negative delta gets its minus from to_string: "12:-2".
  return std::to_string(jump.day) + ":" + (jump.delta >= 0 ? "+" : "") + std::to_string(jump.delta);
}

Fields fieldsOf(const RunOptions& options) {
  // Income is joined by "," and jumps by ", ". Both read back through readFields, which trims
  // blanks around each part; a jump's where is not carried.
  Fields fields{std::to_string(options.days), std::to_string(options.cash), "", ""};
  for (std::int64_t value : options.income) {
    fields.income += (fields.income.empty() ? "" : ",") + std::to_string(value);
  }
  for (const Jump& jump : options.jumps) {
    fields.jumps += (fields.jumps.empty() ? "" : ", ") + jumpText(jump);
  }
  return fields;
}

bool readFields(std::string_view days, std::string_view cash, std::string_view income,
                std::string_view jumps, RunOptions& options, std::string& error,
                std::string& field) {
  // field is set before each step, so a failure names the field being read. Any error from
  // finishOptions leaves field as "jumps".
  field = "days";
  if (!dayCount(days, options.days, error)) return false;
  field = "cash";
  if (!centsValue(cash, options.cash, error)) return false;
  field = "income";
  if (!incomeList(income, options.income, error)) return false;
  field = "jumps";
  for (Text text : split(jumps, ',')) {
    // Blank parts are skipped, so an empty field or "9:+3, " adds no jump. Jumps are appended to
    // any already in options.
    if (text_kit::trimBlanks(text).empty()) continue;
    Jump jump;
    jump.fromField = true;
    if (!jumpValue(text, jump, error)) return false;
    options.jumps.push_back(jump);
  }
  return finishOptions(options, error);
}

std::string helpText() {
  // Written by hand: the default of 7 days and the bound of 100000 repeat RunOptions and kMaxDays,
  // so a change to those needs one here too.
  return R"(usage: rentsim [-h] [--scenario FILE] [--days N] [--cash CENTS]
               [--income CENTS[,CENTS...]] [--jump DAY:DELTA] [--config FILE]
               [--no-config] [--csv | --trace] [--check FILE]
               [--plot FILE.svg|FILE.png]

Runs the real dist/RentPlugin.asi under a stand-in host and Wine for a number of
game days and shows what it charged: one row per day, as the game saw it.
Amounts are in cents, as in rent_config.ini (5000 cents = $50.00).

options:
  -h, --help            show this help message and exit
  --scenario FILE       read options from FILE first
  --days N              game days to play (default 7, at most 100000)
  --cash CENTS          the player's cash before the first day (default 0)
  --income CENTS[,CENTS...]
                        what the player earns each day after the rent; a list
                        gives day 1, day 2, ... and starts over at its end
                        (default 0)
  --jump DAY:DELTA      on game day DAY the calendar moves DELTA days instead
                        of one: +3 for a long sleep, 0 for no change, -2 for a
                        day going back (repeatable)
  --config FILE         the rent_config.ini the plug-in reads (default: none,
                        so the plug-in's defaults)
  --no-config           no rent_config.ini, whatever came before
  --csv                 write the table as CSV, in cents
  --trace               print every host call of the run in order, instead of
                        the table
  --check FILE          only show how the plug-in reads FILE as its
                        rent_config.ini, line by line (RentConfigCheck.exe's
                        report, under Wine), and exit with its status
  --plot FILE.svg|FILE.png
                        also draw cash and debt over the days, bounties marked
                        (gnuplot); the name says the format, SVG or PNG

Each game day the calendar turns (one day on, unless --jump says otherwise), the
plug-in settles the rent on its next check, and then the player earns that day's
income. The first day is the plug-in's first check after it loads.

A scenario file holds the same options, one a line, with or without the dashes:
    days 30
    cash 7000
    income 0,0,0,0,0,0,40000
    jump 10:+3
    config my_rent_config.ini
A relative file name in it (config, check, plot) is taken from the file's
folder; '#' starts a comment. The file is UTF-8 text; its lines end with CR LF, LF or CR. Options on
the command line come after the file's and win over them.

Each run first brings the build of the plug-in up to date with the sources
(cmake --build --preset windows-release), unless RENTSIM_RUNNER names a runner.
)";
}

}  // namespace simulation
