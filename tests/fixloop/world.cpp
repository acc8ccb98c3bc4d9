/*
 * Hands out the generated numbering systems, languages and superscript digits as read-only spans;
 * the included arrays sit in an unnamed namespace, so only these functions reach them.
 */
#include "world.h"

namespace fix_loop {
namespace {
#include "fix_loop_world.inc"
}  // namespace

std::span<const NumberingSystem> numberingSystems() {
  return kNumberingSystems;
}

std::span<const Language> languages() {
  return kLanguages;
}

std::span<const char* const> superscriptDigits() {
  return kSuperscriptDigits;
}

}  // namespace fix_loop
