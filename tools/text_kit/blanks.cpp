/*
 * Trims and tests text that people type: blanks are only space and tab, while white space follows
 * the plug-in's wider rule through rent_config::isWhiteSpace, so a value is trimmed just as the
 * plug-in skips before it.
 */
#include "blanks.h"

#include "config/rent_config_reader.h"

namespace text_kit {

namespace {

bool isWhiteSpace(char c) {
  // The cast through unsigned char passes a byte above 127 as 128 to 255, not as a negative number
  // where char is signed.
  return rent_config::isWhiteSpace(static_cast<unsigned char>(c));
}

}  // namespace

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trimWhiteSpaceLeft(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimWhiteSpace(std::string_view text) {
  text = trimWhiteSpaceLeft(text);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool allDigits(std::string_view text) {
  // An empty view is not all digits; "007" is, while "-7" and "7 " are not.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace text_kit
