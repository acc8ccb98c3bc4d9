#include "advice.h"

#include <vector>

#include "guess.h"
#include "text.h"
#include "wording.h"

namespace config_check {
namespace {

using rent_config::Key;

std::string joined(const std::vector<std::string>& parts) {
  std::string result;
  for (const std::string& part : parts) result += (result.empty() ? "" : "; ") + part;
  return result;
}

std::string quoted(std::string_view line) {
  return unbreakable(displayText(line));
}

std::string nameOf(Key key) {
  return std::string(keyName(key));
}

std::int32_t defaultOf(Key key) {
  return rent_config::settingInfo(key).defaultValue;
}

// What the value 0 means, for a line that sets it from something that is not 0.
std::string zeroMeans(Key key) {
  return " (" + effectInWords(key, 0) + ")";
}

Advice adviseSet(Key key, const rent_config::LineResult& result, std::string_view text) {
  Advice advice;
  const std::string name = nameOf(key);
  const std::int32_t value = result.value;
  const std::string_view valueText = text.substr(std::min(result.valueStart, text.size()));
  const ValueGuess guess = guessValue(key, valueText);
  if (result.capped) {
    advice.fix = fixLine(key, value);
    advice.text = "The number lies beyond what the plug-in can hold, so it caps it at " +
                  unbreakable(valueInWords(key, value)) + "." +
                  (countsCents(key) && value < 0 ? " A rent must not be negative." : "");
    return advice;
  }
  if (guess.meant && (*guess.meant != value || !guess.causes.empty())) {
    advice.fix = fixLine(key, *guess.meant);
    advice.text = name + " is read as " + unbreakable(valueInWords(key, value)) +
                  (*guess.meant != value ? ", but the value looks meant as " +
                                               unbreakable(valueInWords(key, *guess.meant))
                                         : std::string()) +
                  " (" + joined(guess.causes) + ").";
    return advice;
  }
  if (!result.hadDigit) {
    advice.fix = fixLine(key, defaultOf(key));
    advice.text = "The value does not start with a number, so " + name + " becomes 0" +
                  zeroMeans(key) + ". Write the number in digits alone.";
    return advice;
  }
  if (countsCents(key) && value < 0) {
    advice.fix = fixLine(key, value);
    advice.text = "A negative " + name + ": each day the game is asked to take " +
                  unbreakable(exactDollars(value)) + ", and the notice shows " +
                  unbreakable(noticeDollars(value)) + ".";
    return advice;
  }
  const std::string_view after = text.substr(std::min(result.valueEnd, text.size()));
  if (countsCents(key) && value > 0 && value < 100 && !namesCents(after)) {
    advice.fix = fixLine(key, std::int64_t{value} * 100);
    advice.text = name + " counts cents: " + std::to_string(value) + " is " + exactDollars(value) +
                  " a day. For $" + std::to_string(value) + ".00 a day write " +
                  quoted(*advice.fix) + "; for " + std::to_string(value) + " cents a day write " +
                  quoted(fixLine(key, value)) + ".";
  }
  return advice;
}

Advice adviseUnchanged(Key key, bool equalsSeen) {
  Advice advice;
  const std::string name = nameOf(key);
  advice.text = equalsSeen ? "The value after \"=\" is empty, so " + name +
                                 " keeps the value it had (the default, or an earlier line's). "
                                 "Write a number after it, or make the line a note."
                           : name +
                                 " stands alone without \"=\" and a value, so it changes "
                                 "nothing. Write \"=\" and a number after it.";
  return advice;
}

// How the report names the Ctrl+Z byte, which it shows escaped.
constexpr std::string_view kCtrlZInWords = "Ctrl+Z character (shown as \\x1A)";

std::string notReadWhy(NotReadReason reason) {
  return reason == NotReadReason::CtrlZ
             ? "Not read: the plug-in stops at the " + std::string(kCtrlZInWords) +
                   " before this line; delete that character."
             : "Not read: the plug-in reads only the first " + readLimitInWords() +
                   " of the file; move the settings to its start.";
}

// The advice for a line that set nothing or was not read.
Advice adviseSkipped(std::string_view text, bool notRead, NotReadReason reason) {
  Advice advice;
  const LineGuess guess = guessLine(text);
  advice.meant = guess.meant;
  if (guess.meant == Key::None) {
    // Notes, blank lines and plain text: the plug-in is meant to skip them.
    if (guess.unknownName.empty()) return advice;
    advice.text = notRead ? notReadWhy(reason)
                          : "\"" + displayText(guess.unknownName) +
                                "\" is not a setting of the plug-in, which knows only " +
                                settingNamesInWords() + ": this line sets nothing.";
    return advice;
  }
  const std::string fix = fixLine(guess.meant, guess.value.value_or(defaultOf(guess.meant)));
  if (notRead) {
    advice.text = notReadWhy(reason);
    if (!guess.causes.empty()) {
      advice.fix = fix;
      advice.text += " It would be ignored all the same: " + joined(guess.causes) + ".";
    }
    return advice;
  }
  advice.fix = fix;
  advice.text =
      "Looks meant to set " + nameOf(guess.meant) + ", but the plug-in ignores this line: " +
      (guess.causes.empty() ? "it does not recognise the name" : joined(guess.causes)) + ".";
  return advice;
}

}  // namespace

Advice adviseLine(const LineFacts& line) {
  const Key key = line.result.key;
  Advice advice;
  switch (line.outcome) {
    case Outcome::Set:
      advice = adviseSet(key, line.result, line.text);
      break;
    case Outcome::Unchanged:
      advice = adviseUnchanged(key, line.result.equalsSeen);
      break;
    case Outcome::Ignored:
    case Outcome::NotRead: {
      std::string_view text = line.text;
      // An unread line that starts with the Ctrl+Z itself.
      if (!text.empty() && static_cast<unsigned char>(text.front()) == rent_config::kCtrlZ) {
        text.remove_prefix(1);
      }
      advice = adviseSkipped(text, line.outcome == Outcome::NotRead, line.notRead);
      break;
    }
  }
  if (line.afterCtrlZ) {
    std::string whole(line.text);
    for (const char c : *line.afterCtrlZ) {
      if (static_cast<unsigned char>(c) != rent_config::kCtrlZ) whole += c;
    }
    const std::string cut = "A " + std::string(kCtrlZInWords) +
                            " ends the file for the plug-in: the rest of this line and every "
                            "line after it are not read. Delete that character.";
    if (line.outcome == Outcome::NotRead) advice.meant = guessLine(*line.afterCtrlZ).meant;
    // What the line sets is cut short too: the Ctrl+Z is the one thing to mend.
    advice.text =
        line.outcome == Outcome::Set || advice.text.empty() ? cut : advice.text + " " + cut;
    advice.fix = whole;
  }
  return advice;
}

Advice adviseOverridden(std::string_view text, Key key, int winner, std::int32_t winningValue) {
  Advice advice;
  advice.fix = "; " + std::string(text);
  advice.text = nameOf(key) + " is set again on line " +
                groupedCount(static_cast<std::uint64_t>(winner)) + ", to " +
                unbreakable(valueInWords(key, winningValue)) +
                ", and that line wins: this one is never used. Keep one line for " + nameOf(key) +
                ", or make this one a note.";
  return advice;
}

}  // namespace config_check
