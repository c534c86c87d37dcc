// Runs one chosen script in a fresh Lua state and reports a failed run.
#pragma once

#include <string>
#include <vector>

#include "lua.h"

namespace qz {

// The warning box's text for a non-zero result code.
std::string ScriptErrorText(int code, const std::string& path);

// A failed run: Lua's message, led by the script's path, and for a run error the stack it
// failed in, to the debug output; then the warning box for the code.
void ReportFailure(int code, const std::string& path, const std::string& message,
                   const std::vector<std::string>& traceback = {});

void ScriptRunner(const std::string& path);
// The same with another message handler for the script's call; tests give one that fails.
void ScriptRunner(const std::string& path, lua_CFunction messageHandler);

}  // namespace qz
