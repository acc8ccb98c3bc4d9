/*
 * Builds notice texts in fixed 64-byte arrays (prefix, dollar figure, suffix, cut rather than
 * overrun) and shows them through the notice natives, suspending the script until the notice is
 * cleared.
 */
#include "rent/notice.h"

#include "host/natives.h"
#include "host/script_host.h"
#include "rent/dollars.h"

namespace {

constexpr std::uint32_t kNoticeMs = 5000;

// Appends `part` to `text` at `length`, keeping the final byte for the NUL.
void append(NoticeText& text, std::size_t& length, const char* part) {
  while (*part != '\0' && length + 1 < text.size()) text[length++] = *part++;
}

}  // namespace

NoticeText composeNotice(const char* prefix, Cents amount, const char* suffix) {
  NoticeText text{};
  std::size_t length = 0;
  append(text, length, prefix);
  // The temporary DollarText lives until the end of this statement, long enough for append to copy
  // it.
  append(text, length, formatDollars(amount).data());
  append(text, length, suffix);
  return text;
}

void showNotice(const char* first, const char* second) {
  invokeNative(Native::SetNoticeText, {textArgument(first)});
  if (second != nullptr) invokeNative(Native::SetNoticeText, {textArgument(second)});
  invokeNative(Native::ShowNotice);
  scriptWait(kNoticeMs);
  invokeNative(Native::ClearNotice);
}
