#pragma once
// On-screen notices, and the texts composed for them.

#include <array>

#include "rent/cents.h"

// A NUL-terminated notice text composed around a dollar figure. The longest the plug-in
// composes has under 50 characters; the room to spare keeps composing free of allocation.
using NoticeText = std::array<char, 64>;

// prefix + formatDollars(amount) + suffix, in one text. Cut at the text's capacity rather
// than overrun it (no text of the plug-in comes near).
NoticeText composeNotice(const char* prefix, Cents amount, const char* suffix);

// Shows one notice: SetNoticeText for `first`, then for `second` unless it is null,
// ShowNotice, a wait of 5000 ms, ClearNotice. Returns after the notice has been cleared;
// the texts must stay alive and unchanged until then.
void showNotice(const char* first, const char* second = nullptr);
