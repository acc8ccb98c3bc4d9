#pragma once
// Blanks and digits as the tools read what people type. Blanks are what a person types between
// words: spaces and tabs. White space is the plug-in's wider rule of what it skips before a
// value (rent_config::isWhiteSpace: blanks, line ends, vertical tab and form feed).

#include <string_view>

namespace text_kit {

bool isBlank(char c);

// `text` without blanks at either end.
std::string_view trimBlanks(std::string_view text);

// `text` without the plug-in's white space at its start, or at either end.
std::string_view trimWhiteSpaceLeft(std::string_view text);
std::string_view trimWhiteSpace(std::string_view text);

// Whether `text` is one or more ASCII digits and nothing else.
bool allDigits(std::string_view text);

}  // namespace text_kit
