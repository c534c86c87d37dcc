// `#!qzlua io`: Lua's io library as it stands but for popen, fitted to a windowed host
// that has no console: what goes to the standard output or the standard error goes to the
// debug output, line by line as print's lines do; the standard input reads as already at its
// end, so that nothing waits for a console that is not there; a file's mode and buffer size
// are checked before the C runtime sees them, and a buffer lies in the script's heap; no
// device opens; and every file a script leaves open is closed when its run ends, after which
// none opens, so that no file stays locked in the host.
#pragma once

#include <cstddef>

#include "lua.h"
#include "script/engine/debug_output.h"

namespace qz {

int OpenIo(lua_State* L);

// Writes the standard output's unfinished last line, closes the files left open and marks
// the run ended: a finalizer run later, as the state closes, opens no file, and its writes
// to the standard output are written at once. Raises nothing and calls no Lua code.
void EndIo(lua_State* L);

// A line of the standard output longer than a debug line holds uncut ("QZLua: " and the
// line break aside) goes to the debug output in pieces of this size.
constexpr std::size_t kLongestOutputLine = kDebugLineLimit - 8;

}  // namespace qz
