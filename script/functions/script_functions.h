// The nine functions every script finds as globals, and the table that installs them.
#pragma once

#include "lauxlib.h"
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

// The nine, each Guarded (script/engine/guarded.h), in their order; a row of nulls ends it.
extern const luaL_Reg kScriptFunctions[10];

// Each row as a global, in order.
void InstallScriptFunctions(lua_State* L);

// A run's undo groups: while one lives, each BEGINUNDO that QZ_ExeCmd sends and no ENDUNDO
// of QZ_ExeCmd's has closed is counted, and when it ends, however the run ended, each gets
// its ENDUNDO. Else the user's next edit would join the script's step, and one undo would
// take both back.
class ScriptUndoGroups {
 public:
  ScriptUndoGroups();
  ~ScriptUndoGroups();
  ScriptUndoGroups(const ScriptUndoGroups&) = delete;
  ScriptUndoGroups& operator=(const ScriptUndoGroups&) = delete;
};

}  // namespace qz
