#include "script/engine/script_memory.h"

namespace qz {

ScriptMemory::~ScriptMemory() {
  if (heap_) sys::HeapDestroy(heap_);
}

lua_State* ScriptMemory::NewState() {
  if (!heap_) heap_ = sys::HeapCreate();
  return heap_ ? lua_newstate(Allocate, this) : nullptr;
}

// Lua's allocator: a growth past the cap fails, and Lua raises its memory error;
// a shrink never fails, as Lua expects, keeping the larger block if it must.
void* ScriptMemory::Allocate(void* self, void* block, size_t oldSize, size_t newSize) {
  auto* m = static_cast<ScriptMemory*>(self);
  if (newSize == 0) {
    if (block) sys::HeapFree(m->heap_, block);
    m->inUse_ -= oldSize;
    return nullptr;
  }
  if (newSize > oldSize && newSize - oldSize > m->cap_ - m->inUse_) return nullptr;
  void* moved = block ? sys::HeapReAlloc(m->heap_, block, newSize) : sys::HeapAlloc(m->heap_, newSize);
  if (!moved && newSize > oldSize) return nullptr;
  m->inUse_ = m->inUse_ - oldSize + newSize;
  return moved ? moved : block;
}

}  // namespace qz
