// The nine functions a script calls, as lua_CFunctions.
#pragma once

#include "lua.h"

namespace qz {

// Host, message and clipboard functions.
int QZ_SendMex(lua_State* L);
int QZ_MsgBox(lua_State* L);
int QZ_SetClipboard(lua_State* L);
int QZ_GetClipboard(lua_State* L);

// Editor functions.
int QZ_ExeCmd(lua_State* L);
int QZ_Type(lua_State* L);
int QZ_SetEditLine(lua_State* L);
int QZ_GetEditLine(lua_State* L);
int QZ_GetCursorPos(lua_State* L);

}  // namespace qz
