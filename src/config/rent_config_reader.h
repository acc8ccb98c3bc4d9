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

enum class Key : unsigned char { None, DailyRent, BountyAfterDays };

// What a line did, as the reader saw it.
struct LineResult {
  // The recognised key the line starts with, ended by '=' or standing alone on the line.
  Key key;
  // Whether an '=' ended that key; a recognised key alone leaves its setting unchanged.
  bool equalsSign;
  // Whether the line stored `value` into the key's setting.
  bool valueStored;
  std::int32_t value;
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

namespace detail {

// Where the reader stands within the current line.
enum class LinePart {
  Key,          // before the first '='
  BeforeValue,  // after the '=' of a recognised key, skipping white space
  AfterSign,    // a sign was read, a digit must follow
  Digits,       // inside the number
  Ignored,      // nothing more in this line can change a setting
};

// The recognised keys, compared byte for byte: no trimming, no case folding.
constexpr std::string_view kDailyRentKey = "DailyRent";
constexpr std::string_view kBountyAfterDaysKey = "BountyAfterDays";
// One past the largest magnitude a 32-bit signed value can take, 2^31: digits accumulate up
// to here and no further, so a number of any length cannot overflow.
constexpr std::int64_t kMagnitudeCap = std::int64_t{1} << 31;
constexpr unsigned char kCtrlZ = 0x1A;

struct Reader {
  std::int32_t* dailyRent;
  std::int32_t* bountyAfterDays;
  // The part of the line the next byte belongs to.
  LinePart part;
  // Bytes of the current key read so far; it stops growing once no recognised key can match.
  std::size_t keyLength;
  // Whether the key so far is still a prefix of "DailyRent".
  bool mayBeDailyRent;
  // Whether the key so far is still a prefix of "BountyAfterDays".
  bool mayBeBountyAfterDays;
  // The setting the current line's value goes to, once its key and '=' are read.
  Key target;
  // Whether the current line has given `target` a value. It is stored only when the line
  // ends, so a line cut by the read limit changes nothing.
  bool valueRead;
  // The value the current line gives `target`.
  std::int32_t value;
  // Whether the number being read had a minus sign.
  bool negative;
  // The digits of the number so far, held at kMagnitudeCap.
  std::int64_t magnitude;
  // A carriage return read last, whose next byte decides whether it is a line end.
  bool carriageReturnPending;
};

inline bool isWhiteSpace(unsigned char byte) {
  return byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
}

inline bool isDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

inline bool continuesKey(const Reader& reader, bool stillPossible, std::string_view key,
                         unsigned char byte) {
  return stillPossible && reader.keyLength < key.size() &&
         static_cast<unsigned char>(key[reader.keyLength]) == byte;
}

inline void startLine(Reader& reader) {
  reader.part = LinePart::Key;
  reader.keyLength = 0;
  reader.mayBeDailyRent = true;
  reader.mayBeBountyAfterDays = true;
  reader.target = Key::None;
  reader.valueRead = false;
  reader.value = 0;
  reader.negative = false;
  reader.magnitude = 0;
}

inline void takeValue(Reader& reader, std::int32_t number) {
  reader.valueRead = true;
  reader.value = number;
}

inline void takeNumber(Reader& reader) {
  const std::int64_t number = reader.negative ? -reader.magnitude : reader.magnitude;
  // -2^31 itself is in range; +2^31 is held at the top.
  takeValue(reader, number >= kMagnitudeCap ? INT32_MAX : static_cast<std::int32_t>(number));
}

// The recognised key the bytes so far spell exactly, if any.
inline Key keySoFar(const Reader& reader) {
  if (reader.mayBeDailyRent && reader.keyLength == kDailyRentKey.size()) return Key::DailyRent;
  if (reader.mayBeBountyAfterDays && reader.keyLength == kBountyAfterDaysKey.size()) {
    return Key::BountyAfterDays;
  }
  return Key::None;
}

inline void takeKeyByte(Reader& reader, unsigned char byte) {
  if (byte == '=') {
    reader.target = keySoFar(reader);
    reader.part = reader.target != Key::None ? LinePart::BeforeValue : LinePart::Ignored;
    return;
  }
  reader.mayBeDailyRent = continuesKey(reader, reader.mayBeDailyRent, kDailyRentKey, byte);
  reader.mayBeBountyAfterDays =
      continuesKey(reader, reader.mayBeBountyAfterDays, kBountyAfterDaysKey, byte);
  ++reader.keyLength;
  if (!reader.mayBeDailyRent && !reader.mayBeBountyAfterDays) reader.part = LinePart::Ignored;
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
        reader.part = LinePart::Digits;
      } else {
        takeValue(reader, 0);  // a value without a digit
        reader.part = LinePart::Ignored;
      }
      return;
    case LinePart::Digits:
      if (isDigit(byte)) {
        reader.magnitude = reader.magnitude * 10 + (byte - '0');
        if (reader.magnitude > kMagnitudeCap) reader.magnitude = kMagnitudeCap;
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
    takeValue(reader, 0);
  } else if (reader.part == LinePart::Digits) {
    takeNumber(reader);
  }
  // A value still blank, or a key without '=', leaves the setting as it was.
  if (reader.valueRead) {
    *(reader.target == Key::DailyRent ? reader.dailyRent : reader.bountyAfterDays) = reader.value;
  }
  const bool keyAlone = reader.part == LinePart::Key;
  observer.lineEnd(LineResult{keyAlone ? keySoFar(reader) : reader.target, !keyAlone,
                              reader.valueRead, reader.value});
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

}  // namespace detail

// Reads the open file from its current position into the two settings, each starting from the
// value it holds, as loadRentConfig() describes. The caller closes the file.
template <class Observer>
void readRentConfig(std::FILE* file, std::int32_t& dailyRent, std::int32_t& bountyAfterDays,
                    Observer& observer) {
  detail::Reader reader{};
  reader.dailyRent = &dailyRent;
  reader.bountyAfterDays = &bountyAfterDays;
  detail::startLine(reader);
  std::size_t taken = 0;
  const FileEnd end = detail::readWithinLimit(reader, observer, file, taken);
  // The line the limit cut gets no end: it is dropped, as if it were too long to hold.
  if (end != FileEnd::ReadLimit) {
    if (reader.carriageReturnPending) detail::takeTextByte(reader, observer, '\r');
    detail::endLine(reader, observer);
  }
  observer.fileEnd(end, taken);
}

}  // namespace rent_config
