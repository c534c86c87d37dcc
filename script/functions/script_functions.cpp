/*
 * Pairs each global name with its Guarded function in one constant table, which a single call then
 * registers in a Lua state.
 */
#include "script/functions/script_functions.h"

#include "script/engine/binding.h"
#include "script/engine/guarded.h"

namespace qz {

// Ten is nine functions and the null row; the header's declaration must give the same size.
const luaL_Reg kScriptFunctions[10] = {
    {"QZ_SendMex", Guarded<QZ_SendMex>},
    {"QZ_ExeCmd", Guarded<QZ_ExeCmd>},
    {"QZ_Type", Guarded<QZ_Type>},
    {"QZ_SetEditLine", Guarded<QZ_SetEditLine>},
    {"QZ_GetEditLine", Guarded<QZ_GetEditLine>},
    {"QZ_GetCursorPos", Guarded<QZ_GetCursorPos>},
    {"QZ_SetClipboard", Guarded<QZ_SetClipboard>},
    {"QZ_GetClipboard", Guarded<QZ_GetClipboard>},
    {"QZ_MsgBox", Guarded<QZ_MsgBox>},
    {nullptr, nullptr},
};

void InstallScriptFunctions(lua_State* L) {
  RegisterFunctions(L, LUA_GLOBALSINDEX, kScriptFunctions);
}

}  // namespace qz
