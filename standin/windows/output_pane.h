// The output pane under the documents: every line the plug-in writes to the debug output,
// as a debug viewer shows it. Headless runs (--exit) print the lines to stderr too.
#pragma once

#include <windows.h>

namespace qzhost {

void CreateOutputPane(HWND main);
int PlaceOutputPane(int width, int height);  // at the bottom; gives the height left above it
void EchoDebugOutputToStderr();
void ShowDebugOutput(const char* text);  // one OutputDebugStringA text, its line break dropped

}  // namespace qzhost
