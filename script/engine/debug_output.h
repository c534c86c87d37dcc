// Lines for a script author, written to the system's debug output, where any
// debug viewer (and the stand-in host's output pane) shows them.
#pragma once

#include <cstddef>
#include <string_view>

namespace qz {

// Debug viewers take about 4 KiB a message: a longer line is cut to this many bytes,
// "QZLua: " and the line break included, and ends in kCutMark.
constexpr std::size_t kDebugLineLimit = 4000;
constexpr char kCutMark[] = " [cut]";

// Writes "QZLua: " + text as one line.
void WriteDebugLine(std::string_view text);

}  // namespace qz
