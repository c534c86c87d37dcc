// qz's functions that talk with the user: qz.ask, qz.input, qz.choose and qz.show. Each
// waits in a window owned by the host's main window (none once a script closed it), of whose
// time the runaway guard counts at most a second, as of a box's; a window that cannot be made
// gives nil and a debug line.
#pragma once

#include "lua.h"

namespace qz {

int qz_ask(lua_State* L);     // (text [, caption]): true for Yes, false for No, nil otherwise
int qz_input(lua_State* L);   // (prompt [, default [, caption]]): the text, or nil
int qz_choose(lua_State* L);  // (prompt, items [, selected]): index and item, or nil
int qz_show(lua_State* L);    // (text [, caption]): nothing

}  // namespace qz
