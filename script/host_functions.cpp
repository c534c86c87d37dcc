// Placeholders until the host and clipboard functions land: each gives its declared results.
#include "script/binding.h"
#include "script/script_functions.h"

namespace qz {

int QZ_SendMex(lua_State* L) { PushInteger(L, 0); return 1; }
int QZ_MsgBox(lua_State*) { return 0; }
int QZ_SetClipboard(lua_State* L) { PushInteger(L, 0); return 1; }
int QZ_GetClipboard(lua_State* L) { PushText(L, ""); return 1; }

}  // namespace qz
