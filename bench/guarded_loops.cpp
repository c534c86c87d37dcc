#include "bench/guarded_loops.h"

#include "lauxlib.h"
#include "lualib.h"
#include "plugin/plugin_info.h"

namespace bench {

const char kTightLoop[] = "local x = 0 for i = 1, 10000000 do x = x + i end";
const char kPatternLoop[] =
    "local line = '    local text = QZ_GetEditLine(line) -- a line of ordinary length   '\n"
    "for i = 1, 20000 do\n"
    "  local name, value = line:match('(%w+)%s*=%s*(.-)%s*$')\n"
    "  local trimmed = line:gsub('%s+$', '')\n"
    "  local at = line:find('--', 1, true)\n"
    "end";

GuardedLoop::GuardedLoop(const char* chunk, bool guarded) : L(luaL_newstate()) {
  lua_cpcall(L, luaopen_string, nullptr);
  if (guarded) guard_ = std::make_unique<qz::RunawayGuard>(L, qz::kPluginName);
  luaL_loadstring(L, chunk);
}

GuardedLoop::~GuardedLoop() {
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
