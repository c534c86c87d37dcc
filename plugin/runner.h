// Runs one chosen script in a fresh Lua state and reports a failed run.
#pragma once

#include <string>

namespace qz {

// The warning box's text for a non-zero result code.
std::string ScriptErrorText(int code, const std::string& path);

void ScriptRunner(const std::string& path);

}  // namespace qz
