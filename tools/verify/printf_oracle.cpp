#include "printf_oracle.h"

#include <cstdio>

OracleText oracleDollars(std::int32_t amount) {
  // A float times a float stays a float on x86-64 (no excess precision), as in the plug-in.
  const float dollars = static_cast<float>(amount) * 0.01f;
  OracleText text{};
  std::snprintf(text.data(), text.size(), "%.2f", static_cast<double>(dollars));
  return text;
}
