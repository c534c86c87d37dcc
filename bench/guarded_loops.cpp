/*
 * Holds the Lua sources to be measured and runs one of them again and again in a state of its own.
 * The constructor compiles the source and leaves it at stack index 1, and Run calls a copy, so
 * parsing is paid once, outside the runs.
 */
#include "bench/guarded_loops.h"

#include "lauxlib.h"
#include "plugin/plugin_info.h"
#include "script/libraries/libraries.h"

namespace bench {

const char kTightLoop[] = "local x = 0 for i = 1, 10000000 do x = x + i end";
const char kPatternLoop[] =
    "local line = '    local text = QZ_GetEditLine(line) -- a line of ordinary length   '\n"
    "for i = 1, 20000 do\n"
    "  local name, value = line:match('(%w+)%s*=%s*(.-)%s*$')\n"
    "  local trimmed = line:gsub('%s+$', '')\n"
    "  local at = line:find('--', 1, true)\n"
    "end";
const char kTableLoop[] =
    "local words = {'pear', 'fig', 'apple', 'plum', 'kiwi', 'lime', 'date', 'sloe'}\n"
    "for i = 1, 2000 do\n"
    "  local t = {}\n"
    "  for j = 1, 20 do table.insert(t, j) end\n"
    "  table.insert(t, 1, 0)\n"
    "  table.remove(t, 1)\n"
    "  table.remove(t)\n"
    "  local sorted = {unpack(words)}\n"
    "  table.sort(sorted)\n"
    "  local line = table.concat(t, ',')\n"
    "end";
const char kWrapLoop[] =
    "local turn = coroutine.wrap(function() while true do coroutine.yield() end end)\n"
    "for i = 1, 100000 do turn() end";
const char kResumeLoop[] =
    "local co, resume = coroutine.create(function() while true do coroutine.yield() end end), coroutine.resume\n"
    "for i = 1, 100000 do resume(co) end";

int OpenLibraries(lua_State* L) {
  qz::OpenScriptLibraries(L, {"base", "string", "table"});
  return 0;
}

GuardedLoop::GuardedLoop(const char* chunk, bool guarded) : L(luaL_newstate()) {
  lua_cpcall(L, OpenLibraries, nullptr);
  if (guarded) guard_ = std::make_unique<qz::RunawayGuard>(L, qz::kPluginName);
  // Source that does not compile leaves its error message at index 1 instead; calling that string
  // fails, so Run returns false.
  luaL_loadstring(L, chunk);
}

GuardedLoop::~GuardedLoop() {
  // Members are destroyed after this body, so without the reset the guard would outlive the state
  // it was built on.
  guard_.reset();
  lua_close(L);
}

bool GuardedLoop::Run() {
  lua_pushvalue(L, 1);
  if (lua_pcall(L, 0, 0, 0) == 0) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace bench
