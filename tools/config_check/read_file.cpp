// Reading a settings file as the plug-in reads it, into the report's lines and the findings
// about the whole file.

#include <algorithm>
#include <memory>

#include "guess.h"
#include "line_list.h"
#include "report.h"
#include "resaving.h"
#include "text.h"
#include "wording.h"

namespace config_check {
namespace {

using rent_config::FileEnd;
using rent_config::Key;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kCtrlZChar = static_cast<char>(rent_config::kCtrlZ);

// `words` with its first letter in lower case, for the middle of a sentence.
std::string lowerFirst(std::string words) {
  if (!words.empty() && words.front() >= 'A' && words.front() <= 'Z') words.front() += 'a' - 'A';
  return words;
}

// The line the reader ended last, held until the end of the file says whether a Ctrl+Z cut it.
struct HeldLine {
  std::string text;
  std::size_t length = 0;
  rent_config::LineResult result{};
};

// Receives the lines from the plug-in's reader, adds whole-file findings to each.
struct Collector {
  explicit Collector(Report& target) : report(target), list(target) {}

  Report& report;
  LineList list;
  std::string current;
  std::size_t currentLength = 0;
  std::optional<HeldLine> held;
  FileEnd end = FileEnd::EndOfFile;
  std::size_t taken = 0;
  bool byteOrderMarkHidesSetting = false;
  // Whether hidden line breaks (text.h) hide a setting.
  bool hiddenBreaks = false;
  // Whether any hidden break, kept or past the bytes kept of its line, has text after it: the
  // plug-in reads that text as part of the line before.
  bool textAfterHiddenBreak = false;
  // The kinds of the breaks that hide text, bit i for HiddenBreak i.
  unsigned breakKinds = 0;
  // The settings meant on the lines that hidden breaks join to an earlier one.
  std::vector<std::string> lostToBreaks;
  // The current line's breaks so far, and its last two bytes: NEL, U+2028 and U+2029 take
  // two or three.
  bool lastWasBreak = false;
  unsigned lineBreakKinds = 0;
  unsigned char previous = 0, beforePrevious = 0;

  // The break `byte` ends, if it ends one.
  std::optional<HiddenBreak> breakEndingWith(unsigned char byte) const {
    if (byte == '\r') return HiddenBreak::CarriageReturn;
    if (byte == '\v') return HiddenBreak::VerticalTab;
    if (byte == '\f') return HiddenBreak::FormFeed;
    if (byte == 0x85 && previous == 0xC2) return HiddenBreak::NextLine;
    if (previous != 0x80 || beforePrevious != 0xE2) return std::nullopt;
    if (byte == 0xA8) return HiddenBreak::LineSeparator;
    if (byte == 0xA9) return HiddenBreak::ParagraphSeparator;
    return std::nullopt;
  }

  void lineByte(unsigned char byte) {
    if (current.size() < kKeptLineBytes) current.push_back(static_cast<char>(byte));
    ++currentLength;
    const std::optional<HiddenBreak> ended = breakEndingWith(byte);
    // The bytes that start NEL, U+2028 or U+2029 are text only where no break follows them.
    const bool starts = byte == 0xC2 || byte == 0xE2 || (byte == 0x80 && previous == 0xE2);
    if (lastWasBreak && !ended && !starts && !rent_config::isWhiteSpace(byte)) {
      textAfterHiddenBreak = true;
      breakKinds |= lineBreakKinds;
    }
    if (ended) lineBreakKinds |= 1u << static_cast<unsigned>(*ended);
    lastWasBreak = ended || (lastWasBreak && (starts || rent_config::isWhiteSpace(byte)));
    beforePrevious = previous;
    previous = byte;
  }

  void lineEnd(const rent_config::LineResult& result) {
    lastWasBreak = false;
    lineBreakKinds = 0;
    previous = beforePrevious = 0;
    if (held) finishLine(*held, std::nullopt);
    held = HeldLine{std::move(current), currentLength, result};
    current.clear();
    currentLength = 0;
  }

  void fileEnd(FileEnd how, std::size_t bytesTaken) {
    end = how;
    taken = bytesTaken;
  }

  void finishLine(const HeldLine& line, std::optional<std::string_view> afterCtrlZ) {
    // The line decoded once, with the Ctrl+Z that cut it and what follows.
    const LineText whole = afterCtrlZ ? lineText(line.text + kCtrlZChar + std::string(*afterCtrlZ))
                                      : lineText(line.text);
    std::unique_ptr<LineText> cut;
    if (afterCtrlZ)
      cut = std::make_unique<LineText>(textPart(whole, 0, whole.decoded.text.find(kCtrlZChar)));
    const LineText& text = cut ? *cut : whole;
    // The fixes take the Ctrl+Z away: once read, the hidden breaks after it join lines as any
    // line's do, so saving the file again is part of the same round of fixes.
    if (afterCtrlZ && hidesLinesBehindBreaks(*afterCtrlZ)) {
      textAfterHiddenBreak = true;
      breakKinds |= hiddenBreakKinds(*afterCtrlZ);
    }
    LineFacts facts;
    facts.text = line.text;
    facts.read = &whole;
    // A Ctrl+Z at the very start of a line leaves nothing of it read.
    facts.outcome = line.length == 0 && afterCtrlZ ? Outcome::NotRead : outcomeOf(line.result);
    facts.result = line.result;
    facts.afterCtrlZ = afterCtrlZ;
    Advice advice = adviseLine(facts);
    if (list.number == 0 && startsWith(line.text, kByteOrderMark) &&
        facts.outcome != Outcome::Set) {
      const LineGuess guess = guessLine(textPart(text, kByteOrderMark.size()));
      if (guess.meant != Key::None) {
        byteOrderMarkHidesSetting = true;
        advice.meant = guess.meant;
        advice.text =
            "The byte-order mark at the start of the file hides this line's setting (see above).";
        advice.fix.reset();
      }
    }
    {
      const std::vector<Key> lost = hiddenBehindBreaks(text);
      if (!lost.empty()) {
        hiddenBreaks = true;
        const unsigned kinds = hiddenBreakKinds(text.decoded.text);
        breakKinds |= kinds;
        if (advice.meant == Key::None && facts.outcome == Outcome::Ignored)
          advice.meant = lost.front();
        // Each setting named once, however many breaks hide it.
        for (const Key key : lost) {
          const std::string name(keyName(key));
          if (std::find(lostToBreaks.begin(), lostToBreaks.end(), name) == lostToBreaks.end()) {
            lostToBreaks.push_back(name);
          }
        }
        advice.text += std::string(advice.text.empty() ? "" : " ") + breaksJoinInWords(kinds) +
                       " reads the text after them as part of this line (see above).";
        advice.fix.reset();
      }
    }
    list.addRead(facts, line.length, std::move(advice));
  }

  // The settings meant on the lines that hidden breaks join to the start of `text`.
  static std::vector<Key> hiddenBehindBreaks(const LineText& text) {
    std::vector<Key> lost;
    const std::string& written = text.decoded.text;
    if (!hidesLinesBehindBreaks(written)) return lost;
    const std::vector<BreakAt> breaks = hiddenBreaksIn(written);
    for (std::size_t i = 0; i < breaks.size(); ++i) {
      const std::size_t to = i + 1 < breaks.size() ? breaks[i + 1].at : std::string::npos;
      const Key meant = guessLine(textPart(text, breaks[i].at + breaks[i].length, to)).meant;
      if (meant != Key::None && std::find(lost.begin(), lost.end(), meant) == lost.end()) {
        lost.push_back(meant);
      }
    }
    return lost;
  }

  // The start of the advice on a line whose breaks of `kinds` join lines, up to "the plug-in".
  static std::string breaksJoinInWords(unsigned kinds) {
    if (kinds == 1u << static_cast<unsigned>(HiddenBreak::CarriageReturn)) {
      return "Its carriage returns stand alone, so the plug-in";
    }
    return "Its " + hiddenBreaksInWords(kinds, true) +
           " end lines for an editor but not for the plug-in, which";
  }

  // A line of the file that the plug-in never reached; `afterCtrlZ`, for one that holds a
  // Ctrl+Z of its own, what follows that Ctrl+Z.
  void addUnread(std::string_view text, std::size_t length, NotReadReason reason,
                 std::optional<std::string_view> afterCtrlZ = std::nullopt) {
    const LineText whole = afterCtrlZ
                               ? lineText(std::string(text) + kCtrlZChar + std::string(*afterCtrlZ))
                               : lineText(text);
    LineFacts facts;
    facts.text = text;
    facts.read = &whole;
    facts.outcome = Outcome::NotRead;
    facts.notRead = reason;
    facts.afterCtrlZ = afterCtrlZ;
    Advice advice = adviseLine(facts);
    // The fixes take the Ctrl+Z before it away: once read, its hidden breaks join its lines as
    // any line's do, so saving the file again is part of the same round of fixes.
    if (reason == NotReadReason::CtrlZ && hidesLinesBehindBreaks(text)) {
      textAfterHiddenBreak = true;
      breakKinds |= hiddenBreakKinds(text);
    }
    const LineText beforeCtrlZ =
        afterCtrlZ ? textPart(whole, 0, whole.decoded.text.find(kCtrlZChar)) : whole;
    if (reason == NotReadReason::CtrlZ && !hiddenBehindBreaks(beforeCtrlZ).empty()) {
      advice.text += std::string(advice.text.empty() ? "" : " ") + "Once read, " +
                     lowerFirst(breaksJoinInWords(hiddenBreakKinds(beforeCtrlZ.decoded.text))) +
                     " would read the text after them as part of this line.";
      advice.fix.reset();
    }
    // Its length counts from the start of the line, the Ctrl+Z included.
    list.addRead(facts, afterCtrlZ ? text.size() : length, std::move(advice));
  }
};

// Whether `bytes` holds nothing but blanks and Ctrl+Z: nothing a Ctrl+Z could cut.
bool onlyBlanks(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) {
    return rent_config::isWhiteSpace(static_cast<unsigned char>(c)) ||
           static_cast<unsigned char>(c) == rent_config::kCtrlZ;
  });
}

// The rest of the file from `from`, at most `most` bytes; `more` when it goes on.
std::string_view restOfFile(std::string_view bytes, std::size_t from, std::size_t most,
                            bool& more) {
  const std::string_view rest = bytes.substr(std::min(from, bytes.size()));
  more = rest.size() > most;
  return rest.substr(0, most);
}

// Takes the first line off `bytes` as an editor splits them: CR LF or LF ends a line.
std::string_view takeLine(std::string_view& bytes) {
  const std::size_t feed = bytes.find('\n');
  std::string_view line = bytes.substr(0, feed);
  if (feed == std::string_view::npos) {
    bytes = {};
    return line;
  }
  bytes.remove_prefix(feed + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

template <class Each>
void forEachLine(std::string_view bytes, Each each) {
  while (!bytes.empty()) each(takeLine(bytes));
}

void readPastTheEnd(std::string_view bytes, Collector& collector) {
  Report& report = collector.report;
  std::size_t from = collector.taken;
  // A carriage return on the limit's last byte was waiting for its line feed: it belongs to
  // the cut line, which the reader never ended.
  if (collector.end == FileEnd::ReadLimit && from > 0 && bytes[from - 1] == '\r') --from;
  std::string_view unread = restOfFile(bytes, from, kUnreadLookBytes, report.moreLinesNotShown);
  // The rest of the cut line, up to its line feed.
  const std::string_view cutRest = takeLine(unread);

  if (collector.end == FileEnd::ReadLimit) {
    if (collector.held) collector.finishLine(*collector.held, std::nullopt);
    collector.held.reset();
    // The rest follows the bytes read only when all of those were kept.
    const bool whole = collector.current.size() == collector.currentLength;
    const std::string text =
        collector.current +
        (whole ? std::string(cutRest.substr(0, kKeptLineBytes)) : std::string());
    collector.addUnread(text, collector.currentLength + cutRest.size(), NotReadReason::ReadLimit);
  } else {
    // The Ctrl+Z starts the rest; what follows it matters only if anything but blanks does.
    const std::string_view afterCtrlZ = cutRest.substr(std::min<std::size_t>(1, cutRest.size()));
    const bool nothingFollows =
        trim(afterCtrlZ).empty() && onlyBlanks(unread) && !report.moreLinesNotShown;
    HeldLine cut = std::move(*collector.held);
    collector.held.reset();
    if (nothingFollows) {
      // A Ctrl+Z after the last line, as old editors ended files, cuts nothing.
      if (cut.length > 0 || !afterCtrlZ.empty()) collector.finishLine(cut, std::nullopt);
      return;
    }
    collector.finishLine(cut, afterCtrlZ);
  }
  const NotReadReason reason =
      collector.end == FileEnd::CtrlZ ? NotReadReason::CtrlZ : NotReadReason::ReadLimit;
  while (!unread.empty()) {
    const std::string_view line = takeLine(unread);
    // Another Ctrl+Z, with something after it: once the first is gone, it cuts the file there.
    const std::size_t ctrlZ = line.find(static_cast<char>(rent_config::kCtrlZ));
    if (reason == NotReadReason::CtrlZ && ctrlZ != std::string_view::npos &&
        !(onlyBlanks(line.substr(ctrlZ)) && onlyBlanks(unread) && !report.moreLinesNotShown)) {
      collector.addUnread(line.substr(0, std::min(ctrlZ, kKeptLineBytes)), line.size(), reason,
                          line.substr(ctrlZ + 1, kKeptLineBytes));
      continue;
    }
    collector.addUnread(line.substr(0, kKeptLineBytes), line.size(), reason);
  }
}

void addHeadlines(Report& report, const Collector& collector) {
  if (collector.taken == 0 && collector.end == FileEnd::EndOfFile) {
    report.findings.push_back(
        {Topic::File, Severity::Information, "The file is empty: the plug-in uses its defaults."});
  }
  if (collector.byteOrderMarkHidesSetting) {
    report.findings.push_back(
        {Topic::File, Severity::Attention,
         "The file starts with a byte-order mark (it was saved as \"UTF-8 with BOM\"), which "
         "the plug-in reads as part of the first line's name: the setting on line 1 is ignored. "
         "Save the file as \"UTF-8\" (without BOM) or \"ANSI\", or make the first line a note "
         "such as \"; RentPlugin settings\".",
         true});
  }
  if (collector.hiddenBreaks || collector.textAfterHiddenBreak) {
    const std::string lost = listInWords(collector.lostToBreaks);
    const std::size_t count = collector.lostToBreaks.size();
    // Notepad makes lone carriage returns line ends when it saves; the other breaks stay.
    const bool carriageReturnsOnly =
        collector.breakKinds == 1u << static_cast<unsigned>(HiddenBreak::CarriageReturn);
    report.findings.push_back(
        {Topic::File, Severity::Attention,
         (carriageReturnsOnly
              ? "The file's lines end in a carriage return alone (old Mac line ends), and the "
                "plug-in reads such lines as one: only a setting at the very start of a line "
                "counts"
              : "Some of the file's lines end in " +
                    hiddenBreaksInWords(collector.breakKinds, false) +
                    ", which ends a line for an editor but not for the plug-in: it reads such "
                    "lines as one, and only a setting at the very start of a line counts") +
             (lost.empty() ? std::string()
                           : ", so " + lost + (count == 1 ? " after it is" : " after it are") +
                                 " not read") +
             (carriageReturnsOnly
                  ? ". Save the file with Windows line ends (CR LF); Notepad does when you save it."
                  : ". Put a Windows line end (CR LF) in place of each: delete it and press "
                    "Enter."),
         true});
  }
  if (collector.end == FileEnd::ReadLimit) {
    report.findings.push_back(
        {Topic::File, Severity::Attention,
         "The file is longer than the " + readLimitInWords() +
             " that the plug-in reads: it ignores everything after that. Keep the file short, "
             "with the settings at its start."});
  }
}

// A file saved as UTF-16: its lines decoded, none of them read as a setting.
bool reportUtf16(std::string_view bytes, Report& report) {
  if (std::any_of(report.settingLines.begin(), report.settingLines.end(),
                  [](int line) { return line != 0; })) {
    return false;
  }
  bool more = false;
  const std::optional<std::string> text =
      decodedUtf16(restOfFile(bytes, 0, kRentConfigReadLimit, more));
  if (!text) return false;
  report.resaving.fromUtf16 = true;
  report.lines.clear();
  report.runs.clear();
  report.attentionLines = 0;
  LineList list(report);
  bool meantSetting = false;
  unsigned breakKinds = 0;
  forEachLine(*text, [&](std::string_view line) {
    LineReport entry;
    entry.number = ++list.number;
    entry.text = std::string(line.substr(0, kKeptLineBytes));
    entry.length = line.size();
    const LineText text = lineText(line);
    entry.meant = guessLine(text).meant;
    // Hidden breaks inside it: the settings of the lines they join count too.
    if (const std::vector<Key> joined = Collector::hiddenBehindBreaks(text);
        entry.meant == Key::None && !joined.empty()) {
      entry.meant = joined.front();
    }
    if (entry.meant != Key::None) {
      meantSetting = true;
      entry.advice = "Not read as a setting: the file is saved as UTF-16 (see above).";
    }
    if (const unsigned kinds = hiddenBreakKinds(line); kinds != 0) {
      report.resaving.hiddenBreaksApart = true;
      breakKinds |= kinds;
    }
    const bool attention = !entry.advice.empty();
    list.add(std::move(entry), attention, &text);
  });
  list.finish();
  report.moreLinesNotShown = more;
  // Lines that hidden breaks join are hidden from a player who saves it as UTF-8 alone.
  const bool apart = report.resaving.hiddenBreaksApart;
  report.findings.insert(
      report.findings.begin(),
      {Topic::File, meantSetting || apart ? Severity::Attention : Severity::Information,
       "The file is saved as UTF-16 (Notepad calls it \"Unicode\"), which the plug-in cannot "
       "read: it sets nothing from any line and uses its defaults. The lines are shown decoded "
       "below. Save the file as \"UTF-8\" or \"ANSI\" (in Notepad: File, Save as, Encoding)" +
           (apart ? ", with Windows line ends (CR LF): its lines end in " +
                        hiddenBreaksInWords(breakKinds, false) + ", which joins them into one."
                  : std::string(".")),
       true});
  return true;
}

// What the plug-in reads from a shown line alone, each asked at most once while the fixes are
// settled: the line as it stands, without its Ctrl+Z characters, and its fix as it stands.
struct AloneReadings {
  const LineReport* line = nullptr;
  std::optional<rent_config::LineResult> written;
  std::optional<rent_config::LineResult> withoutCtrlZ;
  std::optional<rent_config::LineResult> fixed;

  const rent_config::LineResult& asWritten() {
    if (!written) written = readLineAlone(line->text);
    return *written;
  }
  const rent_config::LineResult& onceCtrlZGoes() {
    if (!withoutCtrlZ) {
      std::string whole = line->text;
      std::erase(whole, static_cast<char>(rent_config::kCtrlZ));
      withoutCtrlZ = whole.size() == line->text.size() ? asWritten() : readLineAlone(whole);
    }
    return *withoutCtrlZ;
  }
  // Of the line's fix, which must be there.
  const rent_config::LineResult& asFixed() {
    if (!fixed) fixed = readLineAlone(*line->fix);
    return *fixed;
  }
  void fixAs(LineReport& shown, std::string fix) {
    shown.fix = std::move(fix);
    fixed.reset();
  }
};

// The setting a shown line sets once its fix is in place. `reached`: the fixes before an unread
// line take every Ctrl+Z away, so it is read.
Key setsOnceFixed(const LineReport& line, bool reached, AloneReadings& alone) {
  if (line.fix) {
    const rent_config::LineResult& result = alone.asFixed();
    return result.valueStored ? result.key : Key::None;
  }
  if (line.outcome == Outcome::NotRead && reached) {
    const rent_config::LineResult& result = alone.asWritten();
    return result.valueStored ? result.key : Key::None;
  }
  return line.outcome == Outcome::Set ? line.setting : Key::None;
}

// The line as a note: its hidden breaks and Ctrl+Z dropped, at most a fix's length.
std::string asNote(const LineReport& line) {
  std::string note = "; ";
  for (const char c : withBreaksAs(line.text, "")) {
    if (static_cast<unsigned char>(c) != rent_config::kCtrlZ) note += c;
  }
  if (note.size() > kLongestFix) {
    std::size_t end = kLongestFix;
    while (end > 0 && (static_cast<unsigned char>(note[end]) & 0xC0) == 0x80) --end;
    note.resize(end);
  }
  return note;
}

// The fixes as a whole file: with every fix in place, each setting is set by one line, the
// last that sets it (as the plug-in decides), and every other line that would set it becomes a
// note, so one round of fixes gives a clean file. A line with an empty value, which keeps the
// setting as it was, is written out with the default only where no other line sets it.
void settleFixes(Report& report) {
  // A line the plug-in does not reach is read once fixed only where every Ctrl+Z before it goes
  // with a fix; past the read limit, never. Lines counted in a run keep whatever they hold.
  std::vector<Key> once(report.lines.size(), Key::None);
  // The lines that name a setting without a value, once fixes are in place.
  std::vector<bool> keepsValue(report.lines.size(), false);
  std::vector<AloneReadings> alone(report.lines.size());
  for (std::size_t i = 0; i < report.lines.size(); ++i) alone[i].line = &report.lines[i];
  bool reachable = true;
  std::size_t run = 0;
  for (std::size_t i = 0; i < report.lines.size(); ++i) {
    LineReport& line = report.lines[i];
    const bool unread = line.outcome == Outcome::NotRead;
    // Unread lines counted in a run before it keep their Ctrl+Z.
    for (; run < report.runs.size() && report.runs[run].number < line.number; ++run) {
      reachable = reachable && report.runs[run].outcome != Outcome::NotRead;
    }
    if (unread && (!reachable || line.notRead == NotReadReason::ReadLimit)) line.fix.reset();
    const bool reached = unread && reachable && line.notRead == NotReadReason::CtrlZ;
    once[i] = setsOnceFixed(line, reached, alone[i]);
    // A line whose own fix sets a value ("DailyRent=^Z3000") keeps nothing.
    keepsValue[i] =
        once[i] == Key::None &&
        (line.outcome == Outcome::Unchanged ||
         (reached && !line.fix && outcomeOf(alone[i].asWritten()) == Outcome::Unchanged)) &&
        !alone[i].onceCtrlZGoes().valueStored;
    // A line without a value gets its fix below, which takes its Ctrl+Z away too.
    if (line.text.find(static_cast<char>(rent_config::kCtrlZ)) != std::string::npos && !line.fix &&
        !keepsValue[i]) {
      reachable = false;
    }
  }
  for (std::size_t k = 0; k < rent_config::kSettingCount; ++k) {
    const auto key = static_cast<Key>(k);
    int winner = report.settingLines[k];
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
      if (once[i] == key) winner = std::max(winner, report.lines[i].number);
    }
    for (std::size_t i = report.lines.size(); i-- > 0;) {
      LineReport& line = report.lines[i];
      if (!keepsValue[i]) continue;
      // A line a Ctrl+Z cuts holds its Ctrl+Z and what follows in its text: its reading names
      // the setting.
      const Key named =
          line.outcome == Outcome::Unchanged ? line.setting : alone[i].asWritten().key;
      if (named != key) continue;
      if (winner == 0) {
        alone[i].fixAs(line, fixLine(key, rent_config::kSettings[k].defaultValue));
        winner = line.number;
      } else {
        alone[i].fixAs(line, asNote(line));
      }
    }
    // The winner's value once fixed; the plug-in's, where the winner is counted in a run.
    std::int32_t winningValue = report.settings[k];
    // A winner behind a Ctrl+Z is read only once the fixes before it are in place.
    bool winnerUnread = false;
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
      const LineReport& line = report.lines[i];
      if (line.number != winner) continue;
      winnerUnread = line.outcome == Outcome::NotRead;
      winningValue = line.fix       ? alone[i].asFixed().value
                     : winnerUnread ? alone[i].asWritten().value
                                    : line.value.value_or(winningValue);
    }
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
      LineReport& line = report.lines[i];
      if (once[i] != key || line.number == winner) continue;
      alone[i].fixAs(line, asNote(line));
      // Its advice already names the line that wins as the plug-in reads the file.
      if (line.overriddenOn != 0) continue;
      line.overriddenOn = winner;
      const int named = winnerAsNamed(report, line.number, winner);
      if (line.advice.empty()) ++report.attentionLines;
      line.advice += (line.advice.empty() ? "" : " ") +
                     (winnerUnread ? overriddenOnceReadInWords(key, named, winningValue)
                                   : overriddenInWords(key, named, winningValue));
    }
  }
}

}  // namespace

void checkAsRead(std::string_view bytes, Report& report) {
  bytes = bytes.substr(0, std::min(bytes.size(), kLookedAtBytes));
  Collector collector(report);
  std::int32_t* targets[rent_config::kSettingCount];
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) targets[i] = &report.settings[i];
  rent_config::readRentConfigBytes(bytes, targets, collector);
  if (collector.end == FileEnd::EndOfFile) {
    // An empty "line" after the last line feed is no line.
    if (collector.held && collector.held->length > 0) {
      collector.finishLine(*collector.held, std::nullopt);
    }
  } else {
    readPastTheEnd(bytes, collector);
  }
  collector.list.finish();
  if (!reportUtf16(bytes, report)) {
    addHeadlines(report, collector);
    report.resaving.withoutByteOrderMark = startsWith(bytes, kByteOrderMark);
    report.resaving.hiddenBreaksApart = collector.hiddenBreaks || collector.textAfterHiddenBreak;
  }
  settleFixes(report);
}

void checkBytes(std::string_view bytes, Report& report) {
  checkAsRead(bytes, report);
  if (report.resaving.any()) takeFixesOnceResaved(bytes, report);
}

}  // namespace config_check
