// Text on the system clipboard. Each operation opens and closes the clipboard
// itself; nothing stays open between calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace qz {

// What GetClipboardText gives when the clipboard holds no text.
constexpr char kNoClipboardText[] = "<NONE>";

// Puts all bytes of text, then a zero, on the clipboard as its only content.
// Gives the block the clipboard took, or 0 when it was not set.
sys::GlobalHandle SetClipboardText(std::string_view text);

// The clipboard's text up to its first zero byte; "<NONE>" when it holds no text,
// the empty text when it holds text but cannot be opened.
std::string GetClipboardText();

// As GetClipboardText, but no text gives nothing, so that it can be told from "<NONE>".
std::optional<std::string> ReadClipboardText();

}  // namespace qz
