// Lua's lstate.c with the state's opening and closing reported to the fuzz
// budget. luaconf.h defines the hooks without a guard, so it is read first and
// the two hooks are replaced before lstate.c comes in.
#include "luaconf.h"

#undef luai_userstateopen
#undef luai_userstateclose
#define luai_userstateopen(L) qzlua_fuzz_state_opened(L)
#define luai_userstateclose(L) qzlua_fuzz_state_closed(L)

#include "fuzz/lua_budget.h"
#include "lstate.c"
