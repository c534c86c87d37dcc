// The pieces every clipboard operation is made of: holding it open, reading a block.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/system.h"

namespace qz {

// The flags of every block the plug-in hands to the clipboard (8194).
constexpr unsigned kClipboardBlockFlags = sys::kGmemMoveable | sys::kGmemDdeShare;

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

// A new block for the clipboard holding size bytes from bytes, then `zeros` zero bytes;
// 0 when it cannot be made.
inline sys::GlobalHandle NewBlockWith(const char* bytes, std::size_t size, std::size_t zeros = 0) {
  sys::GlobalHandle block = sys::GlobalAlloc(kClipboardBlockFlags, size + zeros);
  if (!block) return 0;
  char* to = static_cast<char*>(sys::GlobalLock(block));
  if (!to) {
    sys::GlobalFree(block);
    return 0;
  }
  std::memcpy(to, bytes, size);
  std::memset(to + size, 0, zeros);
  sys::GlobalUnlock(block);
  return block;
}

}  // namespace qz
