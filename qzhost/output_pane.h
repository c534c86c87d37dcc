// The output pane under the documents: every line the plug-in writes to the debug output,
// as a debug viewer shows it. Headless runs (--exit) print the lines to stderr too.
#pragma once

#include <windows.h>

namespace qzhost {

constexpr int kOutputPaneHeight = 110;

HWND CreateOutputPane(HWND parent, HINSTANCE instance, bool toStderr);
void ShowDebugOutput(const char* text);  // one OutputDebugStringA text, its line break dropped

}  // namespace qzhost
