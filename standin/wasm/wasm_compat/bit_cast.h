#pragma once
// Debian's Emscripten (3.1.6) ships a libc++ that predates std::bit_cast; the compiler has the
// builtin the standard one is made of. The WebAssembly build includes this before every file.
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
