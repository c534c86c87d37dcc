#include "fuzz/lua_budget.h"

#include <cstdio>
#include <cstdlib>

#include "lauxlib.h"

namespace {

constexpr int kInstructionStep = 1000;
constexpr long kInstructionLimit = 2'000'000;
// Each host call may hand the fake host a text of up to the memory limit.
constexpr int kHostCallLimit = 500;
constexpr std::size_t kMemoryLimit = 4u << 20;

struct Budget {
  long instructions = 0;
  int hostCalls = 0;
  std::size_t bytes = 0;
  lua_Alloc allocate = nullptr;  // the state's own allocator, which does the work
  void* allocateData = nullptr;
};

Budget budget;
int liveStates = 0;

// The state's allocator, refusing to grow past the limit; shrinking never fails.
void* CappedAlloc(void*, void* block, size_t oldSize, size_t newSize) {
  if (newSize > oldSize && budget.bytes - oldSize + newSize > kMemoryLimit) return nullptr;
  void* moved = budget.allocate(budget.allocateData, block, oldSize, newSize);
  if (moved || newSize == 0) budget.bytes = budget.bytes - oldSize + newSize;
  return moved;
}

void BudgetHook(lua_State* L, lua_Debug* ar) {
  if (ar->event == LUA_HOOKCOUNT) {
    budget.instructions += kInstructionStep;
    if (budget.instructions > kInstructionLimit) luaL_error(L, "instruction budget spent");
    return;
  }
  // No library is open, so every C function a script reaches is a host function.
  if (lua_getinfo(L, "S", ar) && ar->what[0] == 'C' && ++budget.hostCalls > kHostCallLimit) {
    luaL_error(L, "host call budget spent");
  }
}

}  // namespace

void qzlua_fuzz_state_opened(lua_State* L) {
  budget = Budget{};
  budget.bytes = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
  budget.allocate = lua_getallocf(L, &budget.allocateData);
  lua_setallocf(L, CappedAlloc, nullptr);
  lua_sethook(L, BudgetHook, LUA_MASKCOUNT | LUA_MASKCALL, kInstructionStep);
  ++liveStates;
}

void qzlua_fuzz_state_closed(lua_State*) { --liveStates; }

namespace qzfuzz {

int LiveStates() { return liveStates; }

void RequireAllStatesClosed() {
  if (liveStates == 0) return;
  std::fprintf(stderr, "%d Lua state(s) left open\n", liveStates);
  std::abort();
}

}  // namespace qzfuzz
