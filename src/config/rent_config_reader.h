#pragma once
// The one reading of rent_config.ini's bytes into the two settings. The plug-in runs it through
// loadRentConfig() with an observer that does nothing, which the compiler removes entirely; the
// settings check (tools/config_check) runs the very same code with an observer that records
// every line, so the check can never disagree with the plug-in about the format.
//
// The file is read in binary through a fixed buffer and every step after that is a byte-wise
// state machine: the native and Windows builds then share one text-mode translation, and the
// memory used is the same whatever the length of a line, so no line is ever too long to hold
// and nothing can fail to allocate. The read stops at kRentConfigReadLimit bytes: the script
// holds the game while it reads, and a file that never ends must not hold it for ever.
//
// An observer has three members, all called in file order:
//   lineByte(unsigned char)       each byte of the current line after text mode, its line
//                                 feed excluded
//   lineEnd(const LineResult&)    a line feed ended the line, or the end of the file or a
//                                 Ctrl+Z did (then the line may have had no byte at all)
//   fileEnd(FileEnd, size_t)      how the reading ended and how many bytes of the file it took;
//                                 after ReadLimit the cut line gets no lineEnd: it set nothing

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "config/rent_config.h"

#ifdef _WIN32
#include <share.h>
#endif

namespace rent_config {

// What a line did, as the reader saw it. Offsets count the line's bytes after text mode.
struct LineResult {
  // The recognised key the line starts with, ended by '=' or standing alone on the line.
  Key key;
  // Whether an '=' ended the recognised key; a recognised key alone leaves its setting
  // unchanged. A line whose key matches none is not followed that far: false.
  bool equalsSeen;
  // Whether the line stored `value` into the key's setting.
  bool valueStored;
  // Whether the value had a digit; a stored value without one is 0.
  bool hadDigit;
  // Whether the number lay beyond the 32-bit range and was held at its bound.
  bool capped;
  std::int32_t value;
  // Where the value text starts: just past the '=' of a recognised key; 0 without one.
  std::size_t valueStart;
  // Where reading the value stopped: the first byte after its number, or the byte that showed
  // there was no number. The line's length when the line ended first.
  std::size_t valueEnd;
};

enum class FileEnd : unsigned char { EndOfFile, CtrlZ, ReadLimit };

struct NoObserver {
  void lineByte(unsigned char) {}
  void lineEnd(const LineResult&) {}
  void fileEnd(FileEnd, std::size_t) {}
};

// Read-only, never created, and other programs may go on reading and writing it meanwhile.
// A name that cannot be read as a file gives null, or (a directory on Linux) a stream whose
// first read fails, which reads as an empty file.
inline std::FILE* openRentConfigFile(const char* path) {
#ifdef _WIN32
  return _fsopen(path, "rb", _SH_DENYNO);
#else
  return std::fopen(path, "rb");
#endif
}

// The bytes the value rules skip before a number: space and tab to carriage return.
inline bool isWhiteSpace(unsigned char byte) {
  return byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
}

inline bool isDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

// Text mode ends the file at this byte.
constexpr unsigned char kCtrlZ = 0x1A;

namespace detail {

// Where the reader stands within the current line.
enum class LinePart {
  Key,          // before the first '='
  BeforeValue,  // after the '=' of a recognised key, skipping white space
  AfterSign,    // a sign was read, a digit must follow
  Digits,       // inside the number
  Ignored,      // nothing more in this line can change a setting
};

// One past the largest magnitude a 32-bit signed value can take, 2^31: digits accumulate up
// to here and no further, so a number of any length cannot overflow.
constexpr std::int64_t kMagnitudeCap = std::int64_t{1} << 31;

// A set of settings, bit i for kSettings[i].
using KeySet = std::uint32_t;
static_assert(kSettingCount <= 32);
constexpr KeySet kAllKeys = (KeySet{1} << kSettingCount) - 1;

struct Reader {
  // Where each setting is stored, in the order of kSettings.
  std::int32_t* const* settings;
  // The part of the line the next byte belongs to.
  LinePart part;
  // Bytes of the current line so far: the offset of the next byte.
  std::size_t column;
  // Bytes of the current key read so far; it stops growing once no recognised key can match.
  std::size_t keyLength;
  // The recognised keys that the key so far is still a prefix of.
  KeySet possibleKeys;
  // The setting the current line's value goes to, once its key and '=' are read.
  Key target;
  // Whether the current line has given `target` a value. It is stored only when the line
  // ends, so a line cut by the read limit changes nothing.
  bool valueRead;
  // The value the current line gives `target`.
  std::int32_t value;
  // Where the value text starts and where reading it stopped (see LineResult).
  std::size_t valueStart;
  std::size_t valueEnd;
  // Whether the value had a digit, and whether its number went past 2^31 or reached +2^31:
  // beyond the 32-bit range, so held at a bound.
  bool hadDigit;
  bool capped;
  // Whether the number being read had a minus sign.
  bool negative;
  // The digits of the number so far, held at kMagnitudeCap.
  std::int64_t magnitude;
  // A carriage return read last, whose next byte decides whether it is a line end.
  bool carriageReturnPending;
};

inline void startLine(Reader& reader) {
  reader.part = LinePart::Key;
  reader.column = 0;
  reader.keyLength = 0;
  reader.possibleKeys = kAllKeys;
  reader.target = Key::None;
  reader.valueRead = false;
  reader.value = 0;
  reader.valueStart = 0;
  reader.valueEnd = 0;
  reader.hadDigit = false;
  reader.capped = false;
  reader.negative = false;
  reader.magnitude = 0;
}

inline void takeValue(Reader& reader, std::int32_t number) {
  reader.valueRead = true;
  reader.value = number;
}

inline void takeNumber(Reader& reader) {
  const std::int64_t number = reader.negative ? -reader.magnitude : reader.magnitude;
  reader.valueEnd = reader.column;
  // The magnitude stops at 2^31, which -2^31 reaches exactly and +2^31 already lies beyond.
  if (!reader.negative && reader.magnitude == kMagnitudeCap) reader.capped = true;
  // -2^31 itself is in range; +2^31 is held at the top.
  takeValue(reader, number >= kMagnitudeCap ? INT32_MAX : static_cast<std::int32_t>(number));
}

// A value without a digit, ended at the current byte.
inline void takeNoNumber(Reader& reader) {
  reader.valueEnd = reader.column;
  takeValue(reader, 0);
}

// The recognised key the bytes so far spell exactly, if any.
inline Key keySoFar(const Reader& reader) {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if ((reader.possibleKeys >> i & 1) != 0 && reader.keyLength == kSettings[i].name.size()) {
      return static_cast<Key>(i);
    }
  }
  return Key::None;
}

inline void takeKeyByte(Reader& reader, unsigned char byte) {
  if (byte == '=') {
    reader.target = keySoFar(reader);
    reader.part = reader.target != Key::None ? LinePart::BeforeValue : LinePart::Ignored;
    if (reader.target != Key::None) reader.valueStart = reader.column + 1;
    return;
  }
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const std::string_view name = kSettings[i].name;
    if (reader.keyLength >= name.size() ||
        static_cast<unsigned char>(name[reader.keyLength]) != byte) {
      reader.possibleKeys &= ~(KeySet{1} << i);
    }
  }
  ++reader.keyLength;
  if (reader.possibleKeys == 0) reader.part = LinePart::Ignored;
}

// One byte of a line, after text mode; the line feed that ends the line never comes here.
inline void takeLineByte(Reader& reader, unsigned char byte) {
  switch (reader.part) {
    case LinePart::Key:
      takeKeyByte(reader, byte);
      return;
    case LinePart::BeforeValue:
      if (isWhiteSpace(byte)) return;
      if (byte == '+' || byte == '-') {
        reader.negative = byte == '-';
        reader.part = LinePart::AfterSign;
        return;
      }
      [[fallthrough]];
    case LinePart::AfterSign:
      if (isDigit(byte)) {
        reader.magnitude = byte - '0';
        reader.hadDigit = true;
        reader.part = LinePart::Digits;
      } else {
        takeNoNumber(reader);
        reader.part = LinePart::Ignored;
      }
      return;
    case LinePart::Digits:
      if (isDigit(byte)) {
        reader.magnitude = reader.magnitude * 10 + (byte - '0');
        if (reader.magnitude > kMagnitudeCap) {
          reader.magnitude = kMagnitudeCap;
          reader.capped = true;
        }
      } else {
        takeNumber(reader);
        reader.part = LinePart::Ignored;
      }
      return;
    case LinePart::Ignored:
      return;
  }
}

template <class Observer>
void endLine(Reader& reader, Observer& observer) {
  if (reader.part == LinePart::AfterSign) {
    takeNoNumber(reader);
  } else if (reader.part == LinePart::Digits) {
    takeNumber(reader);
  }
  // A value still blank, or a key without '=', leaves the setting as it was.
  if (reader.valueRead) *reader.settings[static_cast<std::size_t>(reader.target)] = reader.value;
  const bool keyAlone = reader.part == LinePart::Key;
  observer.lineEnd(LineResult{keyAlone ? keySoFar(reader) : reader.target, reader.valueStart > 0,
                              reader.valueRead, reader.hadDigit, reader.capped, reader.value,
                              reader.valueStart, reader.valueEnd});
  startLine(reader);
}

// One byte after text mode: a line feed ends the line, any other byte belongs to it.
template <class Observer>
void takeTextByte(Reader& reader, Observer& observer, unsigned char byte) {
  if (byte == '\n') {
    endLine(reader, observer);
  } else {
    observer.lineByte(byte);
    takeLineByte(reader, byte);
    ++reader.column;
  }
}

// One byte as stored in the file, through Windows text mode: CR LF reads as LF, a lone CR
// stays, Ctrl+Z ends the file. A CR at the end of one chunk is held until the next byte,
// which may come in the next chunk. Returns false once the file has ended.
template <class Observer>
bool takeFileByte(Reader& reader, Observer& observer, unsigned char byte) {
  if (reader.carriageReturnPending) {
    reader.carriageReturnPending = false;
    if (byte == '\n') {
      takeTextByte(reader, observer, '\n');
      return true;
    }
    takeTextByte(reader, observer, '\r');
  }
  if (byte == kCtrlZ) return false;
  if (byte == '\r') {
    reader.carriageReturnPending = true;
  } else {
    takeTextByte(reader, observer, byte);
  }
  return true;
}

// Takes the file's bytes up to the read limit; `taken` counts the bytes that reached the
// reader, a Ctrl+Z not included.
template <class Observer>
FileEnd readWithinLimit(Reader& reader, Observer& observer, std::FILE* file, std::size_t& taken) {
  unsigned char chunk[kRentConfigChunkBytes];
  taken = 0;
  for (;;) {
    // One byte past the limit is asked for, to tell a file that ends at the limit from one
    // that goes on; that byte itself is never taken.
    const std::size_t wanted = std::min(sizeof chunk, kRentConfigReadLimit + 1 - taken);
    const std::size_t got = std::fread(chunk, 1, wanted, file);
    const std::size_t usable = std::min(got, kRentConfigReadLimit - taken);
    for (std::size_t i = 0; i < usable; ++i) {
      if (!takeFileByte(reader, observer, chunk[i])) {
        taken += i;
        return FileEnd::CtrlZ;
      }
    }
    taken += usable;
    if (got > usable) return FileEnd::ReadLimit;
    // A short read is the end of the file or a read error; both end the reading.
    if (got < wanted) return FileEnd::EndOfFile;
  }
}

// The same over bytes already in memory: the settings check reads a file once and hands the
// reader its bytes.
template <class Observer>
FileEnd readBytesWithinLimit(Reader& reader, Observer& observer, std::string_view bytes,
                             std::size_t& taken) {
  const std::size_t usable = std::min(bytes.size(), kRentConfigReadLimit);
  for (taken = 0; taken < usable; ++taken) {
    if (!takeFileByte(reader, observer, static_cast<unsigned char>(bytes[taken]))) {
      return FileEnd::CtrlZ;
    }
  }
  return bytes.size() > usable ? FileEnd::ReadLimit : FileEnd::EndOfFile;
}

// The end of a reading, from a file or from bytes.
template <class Observer>
void finishReading(Reader& reader, Observer& observer, FileEnd end, std::size_t taken) {
  // The line the limit cut gets no end: it is dropped, as if it were too long to hold.
  if (end != FileEnd::ReadLimit) {
    if (reader.carriageReturnPending) takeTextByte(reader, observer, '\r');
    endLine(reader, observer);
  }
  observer.fileEnd(end, taken);
}

}  // namespace detail

// Where each setting of kSettings is stored, in the table's order.
using SettingTargets = std::int32_t* const (&)[kSettingCount];

// Reads the open file from its current position into the settings, each starting from the
// value it holds, as loadRentConfig() describes. The caller closes the file.
template <class Observer>
void readRentConfig(std::FILE* file, SettingTargets settings, Observer& observer) {
  detail::Reader reader{};
  reader.settings = settings;
  detail::startLine(reader);
  std::size_t taken = 0;
  const FileEnd end = detail::readWithinLimit(reader, observer, file, taken);
  detail::finishReading(reader, observer, end, taken);
}

// Reads the file's bytes as readRentConfig reads the open file: the same lines, settings and end.
// Its twin in shape, kept apart so that the plug-in, which reads only a file, compiles no more.
template <class Observer>
void readRentConfigBytes(std::string_view bytes, SettingTargets settings, Observer& observer) {
  detail::Reader reader{};
  reader.settings = settings;
  detail::startLine(reader);
  std::size_t taken = 0;
  const FileEnd end = detail::readBytesWithinLimit(reader, observer, bytes, taken);
  detail::finishReading(reader, observer, end, taken);
}

}  // namespace rent_config
