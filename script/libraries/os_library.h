// `#!qzlua os`: the time and the date, and the script's own end, and nothing that acts on
// the process or its files. os.date, os.time, os.clock, os.difftime and os.getenv work as
// Lua's own, but for os.date's conversions, which are checked before the C runtime sees
// them: the Windows one ends the whole process, host and documents, on one it does not
// know. os.exit ends the script's run as its last line would, never the host.
#pragma once

#include "lua.h"

namespace qz {

int OpenOs(lua_State* L);

// Whether os.date hands "%" + c to strftime: C89's conversions, which every C runtime knows.
bool IsDateConversion(char c);

}  // namespace qz
