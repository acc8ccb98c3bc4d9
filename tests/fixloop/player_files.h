#pragma once
// rent_config.ini files as players of many languages write them, mistakes included, each line
// knowing what its player meant: the setting and its value, or that no value is certain, or that
// the line was meant to be off. Seeded: the same seed gives the same file on every machine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/rent_config.h"
#include "world.h"

namespace fix_loop {

struct Meant {
  rent_config::Key key = rent_config::Key::None;
  // Absent where no value is certain ("3000 a week", "30 €", "2 semanas").
  std::optional<std::int32_t> value;
};

struct PlayerLine {
  // UTF-8, no line end.
  std::string text;
  // The habit or mistake that wrote the line, for the examples a developer reads.
  const char* habit = "";
  // The settings the player meant the line to set: none for a note or a line turned off, two
  // for both settings on one line.
  std::vector<Meant> meant;
  // A setting the player turned off; `noteMarker` when by a mark the check knows as a note's,
  // otherwise by one of another language's ("/*", "%", "!"), which may be no mark at all.
  bool turnedOff = false;
  bool noteMarker = false;
  // The value is certain, but the check's rules let a line of this form (a name glued to its
  // value, a section header before it, a unit followed by more words) go without a fix; a fix
  // must still give the value meant.
  bool mayGoUnfixed = false;
};

// What happens to the file as a whole when it is saved. Ansi: in the language's ANSI code page,
// as Notepad's "ANSI" saves it on the player's Windows.
enum class Saving {
  Utf8,
  ByteOrderMark,
  Utf16Le,
  Utf16LeNoMark,
  Utf16Be,
  LoneCarriageReturns,
  Utf16LeLoneCarriageReturns,
  CtrlZAtEnd,
  // Lines ended by a vertical tab, a form feed, NEL, U+2028 or U+2029, which the plug-in reads
  // as one line, the last ended as the file's line ends are.
  OtherLineBreaks,
  Ansi
};

struct PlayerFile {
  const Language* language = nullptr;
  std::vector<PlayerLine> lines;
  Saving saving = Saving::Utf8;
  bool crlf = true;
  // Which of the other line breaks ends its lines, for OtherLineBreaks.
  std::uint32_t breakKind = 0;
  // The bytes as saved: savedBytes().
  std::string bytes;
};

PlayerFile playerFile(std::uint64_t seed);

// The file's lines saved as `saving` says, each ended by CR LF or LF as `crlf` says; nullopt
// when the language's code page has no place for a character of them.
std::optional<std::string> savedBytes(const PlayerFile& file);

// A line's text as the file holds it once saved: in the code page for a file saved as "ANSI",
// as it is otherwise.
std::string asSaved(const PlayerFile& file, std::string_view text);

// The lines in UTF-8, each ended as the file ends its lines: the file a player gets back by
// saving it again as the check's advice on the whole file says, line fixes aside.
std::string resaved(const PlayerFile& file);

std::string_view savingName(Saving saving);

// Whether the file saved so is one line for the plug-in, several for the player: lone carriage
// returns, or other line breaks.
bool joinsLines(Saving saving);

// The ways of writing a number the generator uses, open to tests.
// `digits` ASCII digits written in `system`'s digits.
std::string inDigits(std::string_view digits, const NumberingSystem& system);
// `value` with `group` between groups of three digits, or of two before the last three
// (`indian`: 1,00,000).
std::string grouped(std::int64_t value, std::string_view group, bool indian);
// A CLDR pattern ("{0} días") with the number in place of {0}.
std::string filled(std::string_view pattern, std::string_view number);
// A CLDR pattern without the blank between its number and its word ("{0} hr" gives "{0}hr",
// "saa {0}" gives "saa{0}"), as players type it.
std::string withoutBlank(std::string pattern);

}  // namespace fix_loop
