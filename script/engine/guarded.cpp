#include "script/engine/guarded.h"

#include <new>

#include "script/engine/binding.h"

namespace qz {

int RaiseForeignException(lua_State* L, const std::exception& exception) {
  if (dynamic_cast<const std::bad_alloc*>(&exception)) RaiseError(L, LUA_ERRMEM);
  lua_settop(L, 0);  // room for the message, whatever the function had pushed
  lua_pushstring(L, exception.what());
  return lua_error(L);
}

}  // namespace qz
