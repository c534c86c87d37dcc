#include "host/line_blocks.h"

#include "host/messages.h"
#include "platform/system.h"

namespace qz {
namespace {

constexpr std::size_t kCommitted = kLineBufferSize + kLongLineRoom;

char* blocks[kLineBlockDepths];

char* NewBlock() {
  void* region = sys::ReservePages(kCommitted + kLineBlockTail);
  if (!region) return nullptr;
  if (!sys::CommitPages(region, kCommitted)) {
    sys::ReleasePages(region);
    return nullptr;
  }
  return static_cast<char*>(region);
}

}  // namespace

char* LineBlockAt(int depth) {
  if (depth < 0 || depth >= kLineBlockDepths) return nullptr;
  if (!blocks[depth]) blocks[depth] = NewBlock();
  return blocks[depth];
}

void ForgetLongLine(char* block) {
  char* behind = block + kLineBufferSize;  // a whole number of pages from the start
  sys::DecommitPages(behind, kLongLineRoom);
  sys::CommitPages(behind, kLongLineRoom);
}

void ReleaseLineBlocks() {
  for (char*& block : blocks) {
    if (block) sys::ReleasePages(block);
    block = nullptr;
  }
}

}  // namespace qz
