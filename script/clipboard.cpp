#include "script/clipboard.h"

#include <algorithm>
#include <cstring>

namespace qz {
namespace {

constexpr unsigned kBlockFlags = sys::kGmemMoveable | sys::kGmemDdeShare;  // 8194
constexpr std::size_t kMaxTextBytes = 16777216;

// The clipboard held open for one operation. It is closed only if this
// operation opened it: a close would otherwise end another window's hold.
class ClipboardSession {
 public:
  ClipboardSession() : open_(sys::OpenClipboard(0)) {}
  ~ClipboardSession() {
    if (open_) sys::CloseClipboard();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// A global block locked for reading; unlocked even if copying out of it throws.
class LockedBlock {
 public:
  explicit LockedBlock(sys::GlobalHandle block)
      : block_(block), bytes_(block ? static_cast<const char*>(sys::GlobalLock(block)) : nullptr) {}
  ~LockedBlock() {
    if (bytes_) sys::GlobalUnlock(block_);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  const char* bytes() const { return bytes_; }

 private:
  sys::GlobalHandle block_;
  const char* bytes_;
};

// A new block holding text and a zero, or 0 when it cannot be made.
sys::GlobalHandle FilledBlock(const std::string& text) {
  sys::GlobalHandle block = sys::GlobalAlloc(kBlockFlags, text.size() + 1);
  if (!block) return 0;
  auto* bytes = static_cast<char*>(sys::GlobalLock(block));
  if (!bytes) {
    sys::GlobalFree(block);
    return 0;
  }
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = 0;
  sys::GlobalUnlock(block);
  return block;
}

}  // namespace

sys::GlobalHandle SetClipboardText(const std::string& text) {
  // Filled before opening, so the clipboard is held open as briefly as possible.
  sys::GlobalHandle block = FilledBlock(text);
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

bool ClearClipboard() {
  ClipboardSession session;
  if (!session.open()) return false;
  sys::EmptyClipboard();
  return true;
}

}  // namespace qz
