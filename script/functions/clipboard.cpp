#include "script/functions/clipboard.h"

#include <algorithm>
#include <cstring>

#include "script/functions/clipboard_session.h"

namespace qz {
namespace {

constexpr std::size_t kMaxTextBytes = 16777216;

}  // namespace

sys::GlobalHandle SetClipboardText(std::string_view text) {
  // Filled before opening, so the clipboard is held open as briefly as possible.
  sys::GlobalHandle block = NewBlockWith(text.data(), text.size(), 1);  // and a zero
  if (!block) return 0;
  if (!sys::OpenClipboard(0)) {
    sys::GlobalFree(block);
    return 0;
  }
  sys::EmptyClipboard();
  sys::GlobalHandle taken = sys::SetClipboardData(sys::kClipboardText, block);
  sys::CloseClipboard();
  if (!taken) sys::GlobalFree(block);  // refused: the block is still ours
  return taken;
}

std::optional<std::string> ReadClipboardText() {
  if (!sys::IsClipboardFormatAvailable(sys::kClipboardText)) return std::nullopt;
  ClipboardSession session;  // held open elsewhere: no data, so the empty text
  sys::GlobalHandle data = sys::GetClipboardData(sys::kClipboardText);
  LockedBlock block(data);
  if (!block.bytes()) return std::string();
  // Bounded by the block too, so that a block without a zero is not read past its end.
  std::size_t limit = std::min(sys::GlobalSize(data), kMaxTextBytes);
  const void* zero = std::memchr(block.bytes(), 0, limit);
  std::size_t length = zero ? static_cast<const char*>(zero) - block.bytes() : limit;
  return std::string(block.bytes(), length);
}

std::string GetClipboardText() { return ReadClipboardText().value_or(kNoClipboardText); }

}  // namespace qz
