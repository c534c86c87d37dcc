// The stack a script failed in, for the debug output: a message handler for the
// script's call gathers it while the stack is still there.
#pragma once

#include <string>
#include <vector>

#include "lua.h"

namespace qz {

constexpr int kTracebackLevels = 12;  // at most; a last line tells how many more there were

// Lines like Lua's own, from level `first` down: "stack traceback:", then
// "\tPATH:LINE: in function 'name'", "... in main chunk", "... in function <PATH:LINE>".
// A file is named by its whole path, a function by the name its caller used for it
// (a QZ_ function by its global). A C function at the bottom, the plug-in's call of the
// script, is left out.
std::vector<std::string> StackTraceback(lua_State* L, int first);

// A message handler for lua_pcall: keeps the traceback where its upvalue, a light userdata,
// points (a std::vector<std::string>), and gives the message back unchanged. It needs no
// memory from Lua, so a script that used up its memory still gets its stack.
int GatherTraceback(lua_State* L);

}  // namespace qz
