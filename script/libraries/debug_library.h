// `#!qzlua debug`: the part of Lua's debug library that libraries use to report and
// inspect, and nothing that changes what another function sees: traceback, getinfo,
// getlocal and getupvalue. There is no sethook, so the runaway guard's hook stays; no
// setlocal, setupvalue, setmetatable, setfenv, getregistry or debug.debug. A C function
// is none of a script's business: getinfo gives no C function found by its level (the
// plug-in's own would crash the host if called with the wrong arguments), getlocal reads
// only Lua functions' frames and getupvalue only Lua functions' upvalues.
#pragma once

#include "lua.h"

namespace qz {

int OpenDebug(lua_State* L);

}  // namespace qz
