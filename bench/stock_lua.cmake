# Stock Lua 5.1.5, unpatched, for the loops timed against it: each of its sources compiled
# as ours are (as C++) but in a namespace of its own, so that its names never meet ours.
set(stock_sources lapi lcode ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser
                  lstate lstring ltable ltm lundump lvm lzio lauxlib lbaselib lstrlib ltablib)
set(stock_units "")
foreach(name ${stock_sources})
  set(unit "${CMAKE_CURRENT_BINARY_DIR}/stock/${name}.cpp")
  file(CONFIGURE OUTPUT "${unit}" CONTENT [[
#include "bench/stock_lua_prelude.h"
namespace stock {
#include "${QZLUA_LUA_SOURCE_DIR}/${name}.c"
}
]])
  list(APPEND stock_units "${unit}")
endforeach()
add_library(lua51_stock STATIC ${stock_units} ${CMAKE_CURRENT_LIST_DIR}/stock_lua.cpp)
target_include_directories(lua51_stock PRIVATE "${PROJECT_SOURCE_DIR}" "${QZLUA_LUA_SOURCE_DIR}")
set_source_files_properties(${stock_units} PROPERTIES COMPILE_OPTIONS -w)  # Lua's own, as in lua/
