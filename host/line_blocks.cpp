#include "host/line_blocks.h"

#include "host/messages.h"
#include "platform/system.h"

namespace qz {
namespace {

constexpr std::size_t kCommitted = kLineBufferSize + kLongLineRoom;

struct Block {
  char* bytes = nullptr;
  bool roomGone = false;  // its room could not be committed again: replaced at its next read
};
Block blocks[kLineBlockDepths];

char* NewBlock() {
  void* region = sys::ReservePages(kCommitted + kLineBlockTail);
  if (!region) return nullptr;
  if (!sys::CommitPages(region, kCommitted)) {
    sys::ReleasePages(region);
    return nullptr;
  }
  return static_cast<char*>(region);
}

void Release(Block& b) {
  if (b.bytes) sys::ReleasePages(b.bytes);
  b = Block{};
}

}  // namespace

char* LineBlockAt(int depth) {
  if (depth < 0 || depth >= kLineBlockDepths) return nullptr;
  Block& b = blocks[depth];
  if (b.roomGone) Release(b);  // the text last read into it is no longer needed
  if (!b.bytes) b.bytes = NewBlock();
  return b.bytes;
}

void ForgetLongLine(char* block) {
  char* behind = block + kLineBufferSize;  // a whole number of pages from the start
  if (sys::DecommitPages(behind, kLongLineRoom) && sys::CommitPages(behind, kLongLineRoom)) return;
  for (Block& b : blocks) {
    if (b.bytes == block) b.roomGone = true;  // never written into again
  }
}

void ReleaseLineBlocks() {
  for (Block& b : blocks) Release(b);
}

}  // namespace qz
