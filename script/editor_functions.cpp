// Placeholders until the editor functions land: each gives its declared results.
#include "script/binding.h"
#include "script/script_functions.h"

namespace qz {

int QZ_ExeCmd(lua_State* L) { PushInteger(L, 0); return 1; }
int QZ_Type(lua_State*) { return 0; }
int QZ_SetEditLine(lua_State* L) { PushInteger(L, 0); return 1; }
int QZ_GetEditLine(lua_State* L) { PushText(L, ""); return 1; }
int QZ_GetCursorPos(lua_State* L) { PushInteger(L, 0); PushInteger(L, 0); return 2; }

}  // namespace qz
