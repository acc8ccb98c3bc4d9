#include "config/rent_config.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#ifdef _WIN32
#include <share.h>
#endif

std::int32_t DailyRent = kDefaultDailyRent;
std::int32_t BountyAfterDays = kDefaultBountyAfterDays;

// The file is read in binary through a fixed buffer and every step after that is a byte-wise
// state machine: the native and Windows builds then share one text-mode translation, and the
// memory used is the same whatever the length of a line, so no line is ever too long to hold
// and nothing can fail to allocate. The read stops at kRentConfigReadLimit bytes: the script
// holds the game while it reads, and a file that never ends must not hold it for ever.

namespace {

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

// The part of the line the next byte belongs to.
LinePart part = LinePart::Key;
// Bytes of the current key read so far; it stops growing once no recognised key can match.
std::size_t keyLength = 0;
// Whether the key so far is still a prefix of "DailyRent".
bool mayBeDailyRent = true;
// Whether the key so far is still a prefix of "BountyAfterDays".
bool mayBeBountyAfterDays = true;
// The setting the current line's value goes to, once its key is recognised.
std::int32_t* target = nullptr;
// Whether the current line has given `target` a value. It is stored only when the line ends,
// so a line cut by the read limit changes nothing.
bool valueRead = false;
// The value the current line gives `target`.
std::int32_t value = 0;
// Whether the number being read had a minus sign.
bool negative = false;
// The digits of the number so far, held at kMagnitudeCap.
std::int64_t magnitude = 0;
// A carriage return read last, whose next byte decides whether it is a line end.
bool carriageReturnPending = false;

bool isWhiteSpace(unsigned char byte) {
  return byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
}

bool isDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

bool continuesKey(bool stillPossible, std::string_view key, unsigned char byte) {
  return stillPossible && keyLength < key.size() &&
         static_cast<unsigned char>(key[keyLength]) == byte;
}

void startLine() {
  part = LinePart::Key;
  keyLength = 0;
  mayBeDailyRent = true;
  mayBeBountyAfterDays = true;
  target = nullptr;
  valueRead = false;
  value = 0;
  negative = false;
  magnitude = 0;
}

void takeValue(std::int32_t number) {
  valueRead = true;
  value = number;
}

void takeNumber() {
  const std::int64_t number = negative ? -magnitude : magnitude;
  // -2^31 itself is in range; +2^31 is held at the top.
  takeValue(number >= kMagnitudeCap ? INT32_MAX : static_cast<std::int32_t>(number));
}

void takeKeyByte(unsigned char byte) {
  if (byte == '=') {
    if (mayBeDailyRent && keyLength == kDailyRentKey.size()) {
      target = &DailyRent;
    } else if (mayBeBountyAfterDays && keyLength == kBountyAfterDaysKey.size()) {
      target = &BountyAfterDays;
    }
    part = target != nullptr ? LinePart::BeforeValue : LinePart::Ignored;
    return;
  }
  mayBeDailyRent = continuesKey(mayBeDailyRent, kDailyRentKey, byte);
  mayBeBountyAfterDays = continuesKey(mayBeBountyAfterDays, kBountyAfterDaysKey, byte);
  ++keyLength;
  if (!mayBeDailyRent && !mayBeBountyAfterDays) part = LinePart::Ignored;
}

// One byte of a line, after text mode; the line feed that ends the line never comes here.
void takeLineByte(unsigned char byte) {
  switch (part) {
    case LinePart::Key:
      takeKeyByte(byte);
      return;
    case LinePart::BeforeValue:
      if (isWhiteSpace(byte)) return;
      if (byte == '+' || byte == '-') {
        negative = byte == '-';
        part = LinePart::AfterSign;
        return;
      }
      [[fallthrough]];
    case LinePart::AfterSign:
      if (isDigit(byte)) {
        magnitude = byte - '0';
        part = LinePart::Digits;
      } else {
        takeValue(0);  // a value without a digit
        part = LinePart::Ignored;
      }
      return;
    case LinePart::Digits:
      if (isDigit(byte)) {
        magnitude = magnitude * 10 + (byte - '0');
        if (magnitude > kMagnitudeCap) magnitude = kMagnitudeCap;
      } else {
        takeNumber();
        part = LinePart::Ignored;
      }
      return;
    case LinePart::Ignored:
      return;
  }
}

void endLine() {
  if (part == LinePart::AfterSign) {
    takeValue(0);
  } else if (part == LinePart::Digits) {
    takeNumber();
  }
  // A value still blank, or a key without '=', leaves the setting as it was.
  if (valueRead) *target = value;
  startLine();
}

// One byte after text mode: a line feed ends the line, any other byte belongs to it.
void takeTextByte(unsigned char byte) {
  if (byte == '\n') {
    endLine();
  } else {
    takeLineByte(byte);
  }
}

// One byte as stored in the file, through Windows text mode: CR LF reads as LF, a lone CR
// stays, Ctrl+Z ends the file. A CR at the end of one chunk is held until the next byte,
// which may come in the next chunk. Returns false once the file has ended.
bool takeFileByte(unsigned char byte) {
  if (carriageReturnPending) {
    carriageReturnPending = false;
    if (byte == '\n') {
      takeTextByte('\n');
      return true;
    }
    takeTextByte('\r');
  }
  if (byte == kCtrlZ) return false;
  if (byte == '\r') {
    carriageReturnPending = true;
  } else {
    takeTextByte(byte);
  }
  return true;
}

// Read-only, never created, and other programs may go on reading and writing it meanwhile.
// A name that cannot be read as a file gives null, or (a directory on Linux) a stream whose
// first read fails, which reads as an empty file.
std::FILE* openSettingsFile() {
#ifdef _WIN32
  return _fsopen("rent_config.ini", "rb", _SH_DENYNO);
#else
  return std::fopen("rent_config.ini", "rb");
#endif
}

// Takes the file's bytes up to the read limit. Returns false when the limit cut the file: its
// bytes went on past the limit, and no Ctrl+Z ended it before.
bool readWithinLimit(std::FILE* file) {
  unsigned char chunk[kRentConfigChunkBytes];
  std::size_t total = 0;
  for (;;) {
    // One byte past the limit is asked for, to tell a file that ends at the limit from one
    // that goes on; that byte itself is never taken.
    const std::size_t wanted = std::min(sizeof chunk, kRentConfigReadLimit + 1 - total);
    const std::size_t got = std::fread(chunk, 1, wanted, file);
    const std::size_t usable = std::min(got, kRentConfigReadLimit - total);
    for (std::size_t i = 0; i < usable; ++i) {
      if (!takeFileByte(chunk[i])) return true;  // Ctrl+Z
    }
    total += usable;
    if (got > usable) return false;
    // A short read is the end of the file or a read error; both end the reading.
    if (got < wanted) return true;
  }
}

}  // namespace

void loadRentConfig() {
  std::FILE* file = openSettingsFile();
  if (file == nullptr) return;
  startLine();
  carriageReturnPending = false;
  if (readWithinLimit(file)) {
    if (carriageReturnPending) takeTextByte('\r');
    endLine();
  }
  // Otherwise the line the limit cut is dropped, as if it were too long to hold.
  std::fclose(file);  // nothing was written, so a failure to close loses nothing
}
