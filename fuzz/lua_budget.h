// Bounds every Lua state of the fuzz build. Fuzzed scripts may loop forever,
// allocate without end or call the host without end; the fuzzer must get
// through them all the same. Production code is not touched: the fuzz build
// compiles its own copy of Lua whose state opening and closing call these.
// A state that the ScriptRunner runs gets the runaway guard's hook in place of
// the budget's: there the script fuzzer's clock and answer end the script.
#pragma once

#include "lua.h"

void qzlua_fuzz_state_opened(lua_State* L);
void qzlua_fuzz_state_closed(lua_State* L);

namespace qzfuzz {

// States opened and not yet closed; 0 between two inputs.
int LiveStates();

// Aborts, so that the fuzzer keeps the input, when a state is still open.
void RequireAllStatesClosed();

}  // namespace qzfuzz
