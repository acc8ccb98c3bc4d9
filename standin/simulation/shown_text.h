#pragma once
// Input echoed back to a modder, in an error or a table: safe on any terminal and short enough
// to read, whatever bytes it held.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace simulation {

// `text` with every control character (the line feed aside), the line and paragraph separators
// and every byte that is no UTF-8 written as \xHH (the separators as \u2028, \u2029).
std::string shown(std::string_view text);

// A number echoed back: one that long is out of every range anyway.
inline constexpr std::size_t kShownNumberCharacters = 24;
// A word echoed back, an option the modder mistyped among them: enough to recognise it, and an
// error stays one short line however long the input.
inline constexpr std::size_t kShownWordCharacters = 60;
// A file's name echoed back: long enough for the paths modders use, not for the megabyte that a
// scenario line may hold where a name goes.
inline constexpr std::size_t kShownNameCharacters = 200;

// `text` cut to `characters` characters (three fewer and "...").
std::string cut(std::string_view text, std::size_t characters = kShownNumberCharacters);

// 'text', cut and shown: a value that was to be a number or a sum.
std::string quoted(std::string_view text);

// A word, cut as one and shown.
std::string shownWord(std::string_view text);

// A file's name, cut as one and shown.
std::string shownName(std::string_view text);

// `path` as a POSIX shell reads it back as one word, for a command to paste.
std::string shellWord(std::string_view path);

// "1 day", "3 days".
std::string plural(std::int64_t count, std::string_view noun);

}  // namespace simulation
