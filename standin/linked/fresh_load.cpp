#include "fresh_load.h"

#include <cstring>
#include <tuple>

#include "config/rent_config.h"
#include "host/script_main.h"
#include "rent/settlement.h"

namespace {

// Every module variable of the plug-in.
auto moduleState() {
  return std::tie(LastDay, Debt, UnpaidDays, DailyRent, BountyAfterDays);
}

template <typename... Value>
std::tuple<Value...> copyOf(std::tuple<Value&...> variables) {
  return variables;
}

// Copied before main: the module variables are constant-initialized, so they hold their
// definitions' values before any dynamic initialization, this one included, runs.
const auto kAtLoad = copyOf(moduleState());

}  // namespace

void giveFreshLoadState() {
  moduleState() = kAtLoad;
}

std::string moduleStateBytes() {
  std::string bytes;
  std::apply(
      [&](const auto&... variable) {
        (bytes.append(reinterpret_cast<const char*>(&variable), sizeof variable), ...);
      },
      moduleState());
  return bytes;
}
