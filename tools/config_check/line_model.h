#pragma once
// A line of rent_config.ini decoded and read as a person reads it, once: the guesses, the advice
// and the reports work on this text, and parts of it are cut from it rather than decoded again.

#include <cstddef>
#include <string>
#include <string_view>

#include "text.h"
#include "unicode_forms.h"

namespace config_check {

struct LineText {
  // The text as UTF-8 where the bytes allowed it, with the encoding it was read in.
  Readable decoded;
  // The decoded text as a person reads it.
  ReadAsWritten read;
  // Whether it was decoded in a code page the check assumed rather than one the player named:
  // nothing that rests on its letters is then certain.
  bool assumedCodePage = false;
};

// `bytes` decoded and read once. A byte-order mark before bytes that are no UTF-8 is kept as the
// invisible character it is, so that the rest reads the same with it and without it.
LineText lineText(std::string_view bytes);

// The part of `line` written in [from, to) of its decoded text, where both lie between
// characters: cut from it, never decoded again.
LineText textPart(const LineText& line, std::size_t from, std::size_t to = std::string_view::npos);

// `line` without its Ctrl+Z characters: the line once they are deleted.
LineText withoutCtrlZ(const LineText& line);

// Where the character written at `written` (an offset in the decoded text) stands in the text
// as read, and the other way round.
std::size_t readOffset(const ReadAsWritten& read, std::size_t written);
std::size_t writtenOffset(const ReadAsWritten& read, std::size_t at);

}  // namespace config_check
