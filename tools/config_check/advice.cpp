#include "advice.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "blanks.h"
#include "guess.h"
#include "text.h"
#include "wording.h"

namespace config_check {
namespace {

using rent_config::Key;

Phrase quoted(std::string_view line) {
  return unbreakable(displayText(line));
}

std::string nameOf(Key key) {
  return std::string(keyName(key));
}

// What the value 0 means, for a line that sets it from something that is not 0.
std::string zeroMeans(Key key) {
  return " (" + effectInWords(key, 0) + ")";
}

// "For 2 days write BountyAfterDays=2; for 14 days write BountyAfterDays=14; for 192 hours,
// about 8 days, write BountyAfterDays=8."
Phrase readingsInWords(Key key, const std::vector<Reading>& readings) {
  Phrase words;
  std::vector<std::int64_t> shown;
  for (const Reading& each : readings) {
    std::int64_t reading = each.value;
    // A rent is never negative: each reading as its fix writes it.
    if (countsCents(key) && reading < 0) reading = -reading;
    reading = std::clamp<std::int64_t>(reading, INT32_MIN, INT32_MAX);
    if (std::find(shown.begin(), shown.end(), reading) != shown.end()) continue;
    shown.push_back(reading);
    words +=
        std::string(words.empty() ? " For " : "; for ") +
        (each.span.empty() ? unbreakable(valueInWords(key, reading, countsCents(key))) + " write "
                           : each.span + ", write ") +
        quoted(fixLine(key, reading));
  }
  return words.empty() ? words : words + ".";
}

// The fix with the note that follows the value in `line` (at `noteAt` of its text as read), where
// the fix can hold it as the player wrote it: text of a line in UTF-8, or ASCII, on one line.
std::string withNote(std::string fix, const LineText& line, std::size_t noteAt) {
  if (noteAt >= line.read.text.size()) return fix;
  const std::string_view text = line.decoded.text;
  const std::string_view note = text_kit::trimWhiteSpace(
      text.substr(std::min(writtenOffset(line.read, noteAt), text.size())));
  const bool asWritten = line.decoded.encoding == "UTF-8" ||
                         std::all_of(note.begin(), note.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const bool oneLine = std::none_of(note.begin(), note.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\t';
  });
  if (note.empty() || !asWritten || !oneLine || fix.size() + 1 + note.size() > kLongestFix) {
    return fix;
  }
  return fix + " " + std::string(note);
}

// What the plug-in ignores after the number, where the check cannot read it as a unit.
std::string ignoredInWords(const std::string& words) {
  return words.empty() ? std::string()
                       : ", and ignores \"" + shownPrefix(words) +
                             "\", which the check cannot read with certainty";
}

Advice adviseSet(Key key, const rent_config::LineResult& result, const LineText& line) {
  Advice advice;
  const std::string name = nameOf(key);
  const std::int32_t value = result.value;
  // What comes before the value is the setting's name and "=", all ASCII: where the value starts
  // in the bytes, it starts in the decoded text.
  const std::size_t valueStart = std::min(result.valueStart, line.decoded.text.size());
  const ValueGuess guess = guessValue(key, line, readOffset(line.read, valueStart));
  const std::string causes =
      guess.causes.empty() ? std::string() : " (" + joinedCauses(guess.causes) + ")";
  if (result.capped) {
    // A negative rent has no certain value: the player says which. Nor has a number followed by
    // words the check cannot read ("99999 Da" may be dinars).
    const bool certain = guess.plain || guess.meant.has_value();
    if ((!countsCents(key) || value >= 0) && certain) advice.fix = fixLine(key, value);
    advice.text = "The number lies beyond what the plug-in can hold, so it caps it at " +
                  unbreakable(valueInWords(key, value)) +
                  (certain ? std::string() : ignoredInWords(guess.unknownWords)) + "." +
                  (countsCents(key) && value < 0 ? " A rent must not be negative." : "");
    return advice;
  }
  if (guess.meant && (*guess.meant != value || !guess.plain)) {
    advice.fix = withNote(fixLine(key, *guess.meant), line, guess.noteAt);
    advice.text = name + " is read as " + unbreakable(valueInWords(key, value)) +
                  (*guess.meant != value ? ", but the value looks meant as " +
                                               unbreakable(valueInWords(key, *guess.meant))
                                         : std::string()) +
                  causes + ".";
    return advice;
  }
  if (!guess.meant && guess.number) {
    // More than one reading: the player says which.
    const Phrase reads =
        result.hadDigit
            ? "The plug-in reads " + name + " as " + unbreakable(valueInWords(key, value)) +
                  ignoredInWords(guess.unknownWords)
            : "The value does not start with a digit, so " + name + " becomes 0" + zeroMeans(key) +
                  (guess.unknownWords.empty()
                       ? std::string()
                       : "; the check cannot read \"" + shownPrefix(guess.unknownWords) +
                             "\" with certainty");
    advice.text = reads + causes + "." + readingsInWords(key, guess.readings);
    return advice;
  }
  if (!result.hadDigit) {
    advice.text = "The value does not start with a number, so " + name + " becomes 0" +
                  zeroMeans(key) + ". Write the number in digits alone" +
                  (countsCents(key) ? " (in cents)." : ".");
    return advice;
  }
  if (countsCents(key) && value < 0) {
    advice.text = "A negative " + name + ": each day the game is asked to take " +
                  unbreakable(exactDollars(value)) + ", and the notice shows " +
                  unbreakable(noticeDollars(value)) + "." +
                  readingsInWords(key, {Reading{-static_cast<std::int64_t>(value), {}}});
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

constexpr char kCtrlZChar = static_cast<char>(rent_config::kCtrlZ);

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
Advice adviseSkipped(const LineText& text, bool notRead, NotReadReason reason) {
  Advice advice;
  const LineGuess guess = guessLine(text);
  advice.meant = guess.meant;
  advice.unknownName = guess.unknownName;
  if (guess.meant == Key::None) {
    // Notes, blank lines and plain text: the plug-in is meant to skip them. A line with a number
    // or a separator may be a setting in the player's words.
    if (guess.unknownName.empty() && !guess.likeSetting) return advice;
    if (guess.unknownName.empty()) {
      if (notRead) return advice;
      advice.text = "The plug-in ignores this line: it names none of its settings, " +
                    settingNamesInWords() +
                    ". To set one, write its name, \"=\" and the number (DailyRent=3000); if "
                    "the line is a note, start it with \";\".";
      return advice;
    }
    advice.text = notRead ? notReadWhy(reason)
                          : "\"" + guess.unknownName +
                                "\" is not a setting of the plug-in, which knows only " +
                                settingNamesInWords() + ": this line sets nothing.";
    return advice;
  }
  const std::optional<std::string> fix =
      guess.value ? std::optional<std::string>(
                        withNote(fixLine(guess.meant, *guess.value), text, guess.noteAt))
                  : std::nullopt;
  const std::string causes = joinedCauses(guess.causes);
  if (notRead) {
    advice.text = notReadWhy(reason);
    if (!guess.causes.empty()) {
      advice.fix = fix;
      advice.text += " It would be ignored all the same: " + causes + ".";
    }
    return advice;
  }
  advice.fix = fix;
  advice.text = "Looks meant to set " + nameOf(guess.meant) +
                ", but the plug-in ignores this line: " +
                (causes.empty() ? "it does not recognise the name" : causes) + ".";
  if (!fix) {
    advice.text += guess.readings.empty()
                       ? " Write the number in digits alone" +
                             std::string(countsCents(guess.meant) ? " (in cents)." : ".")
                       : readingsInWords(guess.meant, guess.readings);
  }
  return advice;
}

}  // namespace

Advice adviseLine(const LineFacts& line) {
  const Key key = line.result.key;
  // The text before the Ctrl+Z that cut the line, cut from the whole line's.
  // Made only where needed: most lines need none.
  std::unique_ptr<LineText> cut;
  if (line.afterCtrlZ)
    cut = std::make_unique<LineText>(
        textPart(*line.read, 0, line.read->decoded.text.find(kCtrlZChar)));
  const LineText& text = cut ? *cut : *line.read;
  Advice advice;
  switch (line.outcome) {
    case Outcome::Set:
      advice = adviseSet(key, line.result, text);
      break;
    case Outcome::Unchanged:
      advice = adviseUnchanged(key, line.result.equalsSeen);
      break;
    case Outcome::Ignored:
      advice = adviseSkipped(text, false, line.notRead);
      break;
    case Outcome::NotRead: {
      std::string_view bytes = line.text;
      // An unread line that starts with the Ctrl+Z itself.
      const bool startsWithCtrlZ =
          !bytes.empty() && static_cast<unsigned char>(bytes.front()) == rent_config::kCtrlZ;
      if (startsWithCtrlZ) bytes.remove_prefix(1);
      std::unique_ptr<LineText> rest;
      if (startsWithCtrlZ) rest = std::make_unique<LineText>(textPart(text, 1));
      const LineText& unread = rest ? *rest : text;
      if (line.notRead == NotReadReason::ReadLimit) {
        advice = adviseSkipped(unread, true, line.notRead);
        break;
      }
      // Past a Ctrl+Z: the line is read once the Ctrl+Z goes, so it is advised as it will be
      // read then.
      LineFacts read;
      read.text = bytes;
      read.read = &unread;
      read.result = readLineAlone(bytes);
      read.outcome = outcomeOf(read.result);
      const Advice once = adviseLine(read);
      advice.meant = read.result.key != Key::None ? read.result.key : once.meant;
      if (once.text.empty() && advice.meant == Key::None &&
          (read.outcome != Outcome::Ignored || once.unknownName.empty())) {
        break;
      }
      advice.text = notReadWhy(line.notRead) +
                    (once.text.empty() ? std::string() : " Once it is read: " + once.text);
      advice.fix = once.fix;
      // Deleting the Ctrl+Z must not turn on a value that is not certain.
      if (!once.fix && read.outcome == Outcome::Set && !once.text.empty()) {
        advice.fix = keptOff(bytes);
        if (advice.fix) advice.text += keptOffInWords();
      }
      break;
    }
  }
  if (line.afterCtrlZ) {
    std::string whole(line.text);
    for (const char c : *line.afterCtrlZ) {
      if (static_cast<unsigned char>(c) != rent_config::kCtrlZ) whole += c;
    }
    // Hidden breaks with nothing but blanks after them end the line: the fix leaves them out.
    if (const std::vector<BreakAt> breaks = hiddenBreaksIn(whole);
        !breaks.empty() && !hidesLinesBehindBreaks(whole)) {
      whole.erase(breaks.front().at);
    }
    const std::string cut = "A " + std::string(kCtrlZInWords) +
                            " ends the file for the plug-in: the rest of this line and every "
                            "line after it are not read. Delete that character.";
    // What the line sets is cut short too: the Ctrl+Z is the one thing to mend.
    advice.text =
        line.outcome == Outcome::Set || advice.text.empty() ? cut : advice.text + " " + cut;
    // The fix mends the whole line, or nothing: the line without its Ctrl+Z, as advised alone.
    const LineText wholeText = withoutCtrlZ(*line.read);
    LineFacts wholeFacts;
    wholeFacts.text = whole;
    wholeFacts.read = &wholeText;
    wholeFacts.result = readLineAlone(whole);
    wholeFacts.outcome = outcomeOf(wholeFacts.result);
    const Advice wholeAdvice = adviseLine(wholeFacts);
    // The setting the whole line names, where the part before the Ctrl+Z set none.
    if (line.outcome != Outcome::Set) {
      advice.meant = wholeFacts.result.key != Key::None ? wholeFacts.result.key : wholeAdvice.meant;
    }
    advice.fix = wholeAdvice.text.empty() ? std::optional<std::string>(whole) : wholeAdvice.fix;
    if (wholeFacts.outcome == Outcome::Unchanged) advice.fix.reset();
    if (!wholeAdvice.text.empty() && !wholeAdvice.fix) {
      advice.text += " Without it, the line still needs this: " + wholeAdvice.text;
    }
    // No fix that is longer than a settings line, or that a hidden break would split.
    if (advice.fix && (advice.fix->size() > kLongestFix || !hiddenBreaksIn(*advice.fix).empty())) {
      advice.fix.reset();
    }
  }
  return advice;
}

std::optional<std::string> keptOff(std::string_view line) {
  constexpr std::string_view kMark = "; ";
  // Carriage returns that end the line split nothing: the note leaves them out.
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (kMark.size() + line.size() > kLongestFix || line.find('\r') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(kMark) + std::string(line);
}

Phrase keptOffInWords() {
  return " Its value is not certain: the fix makes the line a note, so that the plug-in keeps "
         "the value it uses today once it reads the line. Write the value you mean and delete "
         "the \";\".";
}

Outcome outcomeOf(const rent_config::LineResult& result) {
  return result.valueStored        ? Outcome::Set
         : result.key != Key::None ? Outcome::Unchanged
                                   : Outcome::Ignored;
}

rent_config::LineResult readLineAlone(std::string_view line) {
  std::int32_t values[rent_config::kSettingCount]{};
  std::int32_t* targets[rent_config::kSettingCount];
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) targets[i] = &values[i];
  struct LastLine {
    rent_config::LineResult result{};
    void lineByte(unsigned char) {}
    void lineEnd(const rent_config::LineResult& ended) { result = ended; }
    void fileEnd(rent_config::FileEnd, std::size_t) {}
  } observer;
  rent_config::detail::Reader reader{};
  reader.settings = targets;
  rent_config::detail::startLine(reader);
  for (const char c : line) {
    rent_config::detail::takeLineByte(reader, static_cast<unsigned char>(c));
    ++reader.column;
  }
  rent_config::detail::endLine(reader, observer);
  return observer.result;
}

namespace {

// Where the line that wins lies: its number, or 0 for a later part of this line of the file, one
// that lone carriage returns join to it.
std::string winnerPlace(int winner) {
  return winner > 0 ? "line " + groupedCount(static_cast<std::uint64_t>(winner))
                    : std::string("a later part of this line");
}

std::string winnerItself(int winner) {
  return winner > 0 ? "that line" : "that part";
}

}  // namespace

Phrase overriddenInWords(Key key, int winner, std::int32_t winningValue) {
  return nameOf(key) + " is set again on " + winnerPlace(winner) + ", to " +
         unbreakable(valueInWords(key, winningValue)) + ", and " + winnerItself(winner) +
         " wins: this one is never used. Keep one line for " + nameOf(key) +
         ", or make this one a note.";
}

Phrase overriddenOnceReadInWords(Key key, int winner, std::int32_t winningValue) {
  return "The plug-in reads " + nameOf(key) + " from this line today, but once the Ctrl+Z before " +
         winnerPlace(winner) + " is deleted, " + winnerItself(winner) + " sets it to " +
         unbreakable(valueInWords(key, winningValue)) + " and wins. Keep one line for " +
         nameOf(key) + ", or make this one a note.";
}

}  // namespace config_check
