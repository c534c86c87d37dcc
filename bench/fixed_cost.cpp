/*
 * Plays one whole run in a new Lua state that has no libraries open: constants first, then the
 * functions, then the file.
 */
#include "bench/fixed_cost.h"

#include "lauxlib.h"
#include "script/engine/binding.h"
#include "script/functions/constants.h"
#include "script/functions/script_functions.h"

namespace bench {

FloorRun::FloorRun() : chunks_(qz::BuildConstantChunks(qz::ConstantData, qz::kConstantCount)) {}

bool FloorRun::Run(const std::string& path) const {
  lua_State* L = luaL_newstate();
  bool ok = true;
  // After the first failure the && skips every later load, and the state is still closed.
  for (const std::string& chunk : chunks_)
    ok = ok && luaL_loadbuffer(L, chunk.data(), chunk.size(), chunk.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0;
  for (const luaL_Reg* row = qz::kScriptFunctions; row->name; ++row) lua_register(L, row->name, row->func);
  ok = ok && luaL_loadfile(L, path.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0;
  lua_close(L);
  return ok;
}

}  // namespace bench
