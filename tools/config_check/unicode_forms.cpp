/*
 * Decodes UTF-8 one character at a time and maps characters a person may type in place of a
 * settings line's ASCII ones back to those ASCII ones, through two tables searched by binary
 * search, the first taking precedence. readAsPerson builds the text as read along with a record of
 * each mapped character and its place in both texts. formCause turns one such record into a
 * sentence for the report, and codePointTag gives the visible tag used for invisible characters.
 */
#include "unicode_forms.h"

#include <algorithm>
#include <iterator>

namespace config_check {
namespace {

// Must be sorted by ascending codePoint, as must kNativeForms: findForm searches both with
// lower_bound.
constexpr UnicodeForm kForms[] = {
#include "unicode_forms.inc"
};

// Looked up after kForms: a full-width digit stays a full-width form.
constexpr UnicodeForm kNativeForms[] = {
#include "native_digits.inc"
};

// Binary search for an exact code point; null when the table has no entry for it.
template <std::size_t N>
const UnicodeForm* findForm(const UnicodeForm (&forms)[N], char32_t codePoint) {
  const auto found = std::lower_bound(
      std::begin(forms), std::end(forms), codePoint,
      [](const UnicodeForm& form, char32_t point) { return form.codePoint < point; });
  return found != std::end(forms) && found->codePoint == codePoint ? found : nullptr;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// "Cyrillic", "Greek", "Latin": the alphabet a Unicode name starts with.
std::string alphabetOf(std::string_view name) {
  // Keeps the first letter of the name's first word and lowers the rest, so "CYRILLIC SMALL LETTER
  // IE" gives "Cyrillic"; a name with no blank is taken whole.
  const std::string_view first = name.substr(0, name.find(' '));
  std::string word(first);
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (word[i] >= 'A' && word[i] <= 'Z') word[i] = static_cast<char>(word[i] - 'A' + 'a');
  }
  return word;
}

std::string lowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

// Expects `at` to be inside `text`. Leads 0xC0, 0xC1 and 0xF5 and above are refused outright, and
// the minimum check refuses longer overlong forms: E2 80 8B gives 0x2, then 0x80, then 0x200B with
// length 3, while E0 80 80 gives 0, below 0x800, and length 0. A sequence cut off at the end of
// `text` also gives length 0.
Decoded decodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t point = 0, minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07, minimum = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    point = point << 6 | (next & 0x3F);
  }
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
  return {point, length};
}

const UnicodeForm* unicodeForm(char32_t codePoint) {
  const UnicodeForm* form = findForm(kForms, codePoint);
  return form != nullptr ? form : findForm(kNativeForms, codePoint);
}

// Only characters of two bytes or more are looked up, so ASCII is always copied. A byte that is no
// UTF-8 is copied alone and decoding resumes at the next byte. For "a＝1" the text is "a=1", with
// one use at 1 in both texts.
ReadAsWritten readAsPerson(std::string_view utf8) {
  ReadAsWritten result;
  result.text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded decoded = decodeUtf8(utf8, at);
    const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
    const UnicodeForm* form = decoded.length > 1 ? unicodeForm(decoded.codePoint) : nullptr;
    if (form == nullptr) {
      result.text.append(utf8.substr(at, length));
    } else {
      result.uses.push_back({std::string(utf8.substr(at, length)), form, result.text.size(), at});
      // An invisible character adds nothing, so its use's `at` is where the next character of the
      // text as read will stand.
      if (form->ascii != 0) result.text += form->ascii;
    }
    at += length;
  }
  return result;
}

// Digits are added from the lowest nibble and padded to at least four: 0xA0 gives "<U+00A0>",
// 0x1F600 gives "<U+1F600>".
std::string codePointTag(char32_t codePoint) {
  std::string digits;
  for (; codePoint != 0 || digits.size() < 4; codePoint >>= 4) {
    digits.insert(digits.begin(), kHexDigits[codePoint & 0xF]);
  }
  return "<U+" + digits + ">";
}

std::string formCause(const FormUse& use, std::string_view word) {
  const UnicodeForm& form = *use.form;
  const std::string ascii(1, form.ascii);
  // No " in …" when there is no word, or when the word is only the character itself.
  const std::string in = word.empty() || word == use.written ? "" : " in " + std::string(word);
  switch (form.kind) {
    case FormKind::FullWidth:
      return "the " + ascii + in + " is a full-width " + use.written;
    case FormKind::Compatibility:
      return form.ascii == ' ' ? "the blank" + in + " is a " + lowerName(form.name)
                               : "the " + ascii + in + " is written as " + use.written + " (" +
                                     lowerName(form.name) + ")";
    case FormKind::Marked:
      return "the " + use.written + in + " is " + ascii + " with a mark (" + lowerName(form.name) +
             ")";
    case FormKind::LookAlike:
      // A look-alike whose name starts with "LATIN" (the dotless ı) is named a look-alike; any
      // other is named by its alphabet.
      return alphabetOf(form.name) == "Latin"
                 ? "the " + use.written + in + " is not the letter " + ascii +
                       " but a look-alike (" + lowerName(form.name) + ")"
                 : "the " + use.written + in + " is a " + alphabetOf(form.name) + " letter (" +
                       lowerName(form.name) + "), not the Latin " + ascii;
    case FormKind::Currency:
      return "a currency sign (" + use.written + ")";
    case FormKind::Invisible:
      return "an invisible character " + codePointTag(form.codePoint) + " (" +
             lowerName(form.name) + ")" + in;
    case FormKind::Digit:
      return "the digit " + use.written + in + " is " + ascii + " of another script (" +
             lowerName(form.name) + ")";
    case FormKind::DecimalSeparator:
    case FormKind::GroupSeparator:
      return "the separator " + use.written + in + " (" + lowerName(form.name) + ")";
  }
  return {};
}

}  // namespace config_check
