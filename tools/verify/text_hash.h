#pragma once
// A 64-bit FNV-1a hash over a sequence of texts, each ended by a line feed, so that a block of
// dollar texts written under Wine can be compared with the same block written natively.

#include <cstdint>

class TextHash {
 public:
  void add(const char* text) {
    for (; *text != '\0'; ++text) addByte(static_cast<unsigned char>(*text));
    addByte('\n');  // "1.0" "0.00" must not hash like "1.00" "0.0"
  }
  std::uint64_t value() const { return value_; }

 private:
  void addByte(unsigned char byte) {
    value_ ^= byte;
    value_ *= 0x100000001b3u;
  }
  std::uint64_t value_ = 0xcbf29ce484222325u;
};
