/*
 * Opens a stock Lua state, leaves one compiled chunk at stack index 1, and has each Run call a
 * copy of it.
 */
#include "bench/stock_lua.h"

#include <initializer_list>

#include "bench/stock_lua_prelude.h"

namespace stock {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}  // namespace stock

namespace bench {

struct StockLoop::State {
  stock::lua_State* L;
};

StockLoop::StockLoop(const char* chunk) : state_(new State{stock::luaL_newstate()}) {
  stock::lua_State* L = state_->L;
  for (stock::lua_CFunction open : {stock::luaopen_base, stock::luaopen_string, stock::luaopen_table}) {
    stock::lua_pushcclosure(L, open, 0);
    stock::lua_call(L, 0, 0);
  }
  // If compiling fails, index 1 holds the error message instead, and Run returns false.
  stock::luaL_loadstring(L, chunk);
}

StockLoop::~StockLoop() {
  stock::lua_close(state_->L);
  delete state_;
}

bool StockLoop::Run() {
  stock::lua_State* L = state_->L;
  stock::lua_pushvalue(L, 1);
  if (stock::lua_pcall(L, 0, 0, 0) == 0) return true;
  // Drops the error message, leaving the chunk alone for the next Run.
  stock::lua_settop(L, 1);
  return false;
}

}  // namespace bench
