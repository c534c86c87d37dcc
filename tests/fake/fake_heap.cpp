// The fake's heaps for the script's state: blocks from the C runtime, each behind
// a small header with its size and heap, so that every call costs little more
// than the runtime's; with a switch for a heap that cannot be made and a count of
// allocations after which every further one fails. A block still live when its
// heap is destroyed is counted, and left to the leak checker. The benchmarks turn
// the counting off, before any heap is made.
#include <cstdlib>

#include "tests/fake/fake_host.h"

namespace fake {

struct alignas(16) Host::HeapBlock {
  std::size_t size;
  HeapRecord* heap;  // so that a free or a resize needs no look-up
};

}  // namespace fake

namespace sys {
namespace {

using Block = fake::Host::HeapBlock;
using Record = fake::Host::HeapRecord;

bool MayAllocate() {
  long& left = fake::host().heapAllocationsLeft;
  if (left == 0) return false;
  if (left > 0) --left;
  return true;
}

Block* HeaderOf(void* block) { return static_cast<Block*>(block) - 1; }

void* Count(Record* h, Block* b, std::size_t size) {
  *b = Block{size, h};
  ++h->liveBlocks;
  h->bytes += size;
  if (h->bytes > h->peakBytes) h->peakBytes = h->bytes;
  return b + 1;
}

void Uncount(Block* b) {
  --b->heap->liveBlocks;
  b->heap->bytes -= b->size;
}

}  // namespace

Heap HeapCreate() {
  if (fake::host().failHeapCreate) return 0;
  Heap heap = fake::host().NewHeapHandle();
  fake::host().heaps[heap];
  return heap;
}

void* HeapAlloc(Heap heap, std::size_t size) {
  if (!fake::host().countHeapBlocks) return std::malloc(size);
  auto found = fake::host().heaps.find(heap);
  if (found == fake::host().heaps.end() || !MayAllocate()) return nullptr;
  auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + size));
  return b ? Count(&found->second, b, size) : nullptr;
}

void* HeapReAlloc(Heap, void* block, std::size_t size) {
  if (!fake::host().countHeapBlocks) return std::realloc(block, size);
  if (!block) return nullptr;
  Block* old = HeaderOf(block);
  if (size > old->size && !MayAllocate()) return nullptr;
  Record* h = old->heap;
  std::size_t oldSize = old->size;
  auto* moved = static_cast<Block*>(std::realloc(old, sizeof(Block) + size));
  if (!moved) return nullptr;
  h->bytes -= oldSize;
  --h->liveBlocks;
  return Count(h, moved, size);
}

bool HeapFree(Heap, void* block) {
  if (!fake::host().countHeapBlocks) {
    std::free(block);
    return true;
  }
  if (!block) return false;
  Uncount(HeaderOf(block));
  std::free(HeaderOf(block));
  return true;
}

bool HeapDestroy(Heap heap) {
  auto found = fake::host().heaps.find(heap);
  if (found == fake::host().heaps.end()) return false;
  found->second.blocksLeftAtDestroy = found->second.liveBlocks;
  fake::host().lastDestroyedHeap = found->second;
  fake::host().heaps.erase(found);
  return true;
}

std::uint32_t GetTickCount() {
  fake::Host& h = fake::host();
  std::uint32_t now = h.tickCount;
  h.tickCount += h.tickStep;
  return now;
}

}  // namespace sys
