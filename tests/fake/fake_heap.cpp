// The fake's heaps for the script's state: blocks from the C runtime, counted
// per heap, with a switch for a heap that cannot be made and a count of
// allocations after which every further one fails.
#include <cstdlib>

#include "tests/fake/fake_host.h"

namespace sys {
namespace {

fake::Host::HeapRecord* Live(Heap heap) {
  auto found = fake::host().heaps.find(heap);
  return found == fake::host().heaps.end() ? nullptr : &found->second;
}

bool MayAllocate() {
  long& left = fake::host().heapAllocationsLeft;
  if (left == 0) return false;
  if (left > 0) --left;
  return true;
}

void Record(fake::Host::HeapRecord* h, void* block, std::size_t size) {
  h->blocks[block] = size;
  h->bytes += size;
  if (h->bytes > h->peakBytes) h->peakBytes = h->bytes;
}

}  // namespace

Heap HeapCreate() {
  if (fake::host().failHeapCreate) return 0;
  Heap heap = fake::host().NewHeapHandle();
  fake::host().heaps[heap];
  return heap;
}

void* HeapAlloc(Heap heap, std::size_t size) {
  fake::Host::HeapRecord* h = Live(heap);
  if (!h || !MayAllocate()) return nullptr;
  void* block = std::malloc(size ? size : 1);
  if (block) Record(h, block, size);
  return block;
}

void* HeapReAlloc(Heap heap, void* block, std::size_t size) {
  fake::Host::HeapRecord* h = Live(heap);
  if (!h || !h->blocks.count(block)) return nullptr;
  std::size_t old = h->blocks[block];
  if (size > old && !MayAllocate()) return nullptr;
  void* moved = std::realloc(block, size ? size : 1);
  if (!moved) return nullptr;
  h->blocks.erase(block);
  h->bytes -= old;
  Record(h, moved, size);
  return moved;
}

bool HeapFree(Heap heap, void* block) {
  fake::Host::HeapRecord* h = Live(heap);
  if (!h || !h->blocks.count(block)) return false;
  h->bytes -= h->blocks[block];
  h->blocks.erase(block);
  std::free(block);
  return true;
}

bool HeapDestroy(Heap heap) {
  fake::Host::HeapRecord* h = Live(heap);
  if (!h) return false;
  h->blocksLeftAtDestroy = h->blocks.size();
  for (const auto& [block, size] : h->blocks) std::free(block);
  h->blocks.clear();
  fake::host().lastDestroyedHeap = *h;
  fake::host().heaps.erase(heap);
  return true;
}

std::uint32_t GetTickCount() {
  fake::Host& h = fake::host();
  std::uint32_t now = h.tickCount;
  h.tickCount += h.tickStep;
  return now;
}

}  // namespace sys
