#pragma once
// What the player should change in one line of rent_config.ini: the cause in words, and the
// line as it should be written where one line can fix it.

#include <optional>
#include <string>
#include <string_view>

#include "config/rent_config_reader.h"
#include "line_model.h"
#include "text.h"

namespace config_check {

enum class Outcome { Set, Unchanged, Ignored, NotRead };

// Why the lines with Outcome::NotRead were not read.
enum class NotReadReason { CtrlZ, ReadLimit };

struct LineFacts {
  // The line's bytes after text mode, its line end excluded: for a line that a Ctrl+Z cut,
  // the bytes before the Ctrl+Z; for an unread line, its bytes as an editor splits them.
  std::string_view text;
  Outcome outcome = Outcome::Ignored;
  rent_config::LineResult result{};
  NotReadReason notRead = NotReadReason::CtrlZ;
  // For the line a Ctrl+Z cut, when anything but blanks follows the Ctrl+Z in the file: the
  // bytes after the Ctrl+Z up to the line's end.
  std::optional<std::string_view> afterCtrlZ;
  // `text` decoded and read once, and for the line a Ctrl+Z cut, the Ctrl+Z and `afterCtrlZ`
  // after it: never null.
  const LineText* read = nullptr;
};

struct Advice {
  // The setting an ignored or unread line looks meant for.
  rent_config::Key meant = rent_config::Key::None;
  // What to change, in plain words; empty when the line needs no attention.
  Phrase text;
  // The line as it should be written, where one line fixes it.
  std::optional<std::string> fix;
  // A name before "=" or ":" that is no setting at all, on a line that sets nothing.
  std::string unknownName;
};

Advice adviseLine(const LineFacts& line);

// Bytes a fix holds at most: a settings line, or a short note.
constexpr std::size_t kLongestFix = 200;

// A line the plug-in does not read today, written so that it never does: a note. For a setting
// whose value is not certain, which a fix elsewhere (the file saved again, a Ctrl+Z deleted)
// would turn on. None where the note would be longer than a fix holds.
std::optional<std::string> keptOff(std::string_view line);
// Why, in words.
Phrase keptOffInWords();

// What the plug-in did with a line, from the reader's result.
Outcome outcomeOf(const rent_config::LineResult& result);

// What the plug-in reads from `line` alone, as if it were a file's only line.
rent_config::LineResult readLineAlone(std::string_view line);

// The advice for a line whose setting a later line, or a later line's fix, sets again, to
// `winningValue`; `winner` 0 names a later part of the same line (lone carriage returns).
Phrase overriddenInWords(rent_config::Key key, int winner, std::int32_t winningValue);

// The same where the later line lies past a Ctrl+Z: the plug-in reads this line today, and the
// later one only once the Ctrl+Z before it is deleted.
Phrase overriddenOnceReadInWords(rent_config::Key key, int winner, std::int32_t winningValue);

}  // namespace config_check
