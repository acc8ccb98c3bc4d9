// Dollar texts as the Windows build computes them, under the C runtime that the whole game
// process shares: in the classic locale, and after a host or another plug-in has switched it to
// a regional locale whose decimal separator is a comma and which groups thousands.

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "dollar_cases.h"
#include "rent/dollars.h"

int main() {
  int passed = 0;
  int failed = 0;
  for (const char* locale : {"C", "German_Germany.1252"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) {
      std::printf("cannot switch the C locale to %s\n", locale);
      return 1;
    }
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const DollarCase& c : kDollarCases) {
      const DollarText text = formatDollars(c.amount);
      if (std::strcmp(text.data(), c.text) == 0) {
        ++passed;
      } else {
        ++failed;
        std::printf("%s: %d cents gave \"%s\", not \"%s\"\n", locale, static_cast<int>(c.amount),
                    text.data(), c.text);
      }
    }
    if (before != std::setlocale(LC_ALL, nullptr)) {
      ++failed;
      std::printf("%s: the C locale changed while dollar texts were written\n", locale);
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
