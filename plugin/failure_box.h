// The warning box's text for a failed run: the kind of failure, then Lua's message
// with the script named by its file name, and for a missing library a hint.
#pragma once

#include <cstddef>
#include <string>

namespace qz {

// A longer message is cut in the box; the debug output has it whole.
constexpr std::size_t kLongestBoxMessage = 1000;

// For the result code, the script's path and Lua's message ("" for none).
std::string FailureBoxText(int code, const std::string& path, const std::string& message);

}  // namespace qz
