// The memory of one script's Lua state: a heap of its own, capped at 256 MiB in
// use, so that a greedy script runs out of memory long before the host does,
// and so that closing the state gives the host every page back.
#pragma once

#include <cstddef>

#include "lua.h"
#include "platform/system.h"

namespace qz {

constexpr std::size_t kScriptMemoryCap = std::size_t{256} << 20;

class ScriptMemory {
 public:
  explicit ScriptMemory(std::size_t cap = kScriptMemoryCap) : cap_(cap) {}
  ~ScriptMemory();  // the state must be closed by then
  ScriptMemory(const ScriptMemory&) = delete;
  ScriptMemory& operator=(const ScriptMemory&) = delete;

  // A fresh state with no library opened; null when there is no memory for it.
  lua_State* NewState();
  std::size_t InUse() const { return inUse_; }

 private:
  static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);

  std::size_t cap_;
  std::size_t inUse_ = 0;  // as Lua counts its blocks
  sys::Heap heap_ = 0;
};

}  // namespace qz
