// Lines for a script author, written to the system's debug output, where any
// debug viewer (and the stand-in host's output pane) shows them.
#pragma once

#include <string>

namespace qz {

// Writes "QZLua: " + text as one line.
void WriteDebugLine(const std::string& text);

}  // namespace qz
