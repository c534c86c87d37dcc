// The output pane under the documents: every line the plug-in writes to the debug output,
// as a debug viewer shows it. Headless runs (--exit) print the lines to stderr too.
#pragma once

#include <windows.h>

namespace qzhost {

void CreateOutputPane(HWND main);
int PlaceOutputPane(int width, int height);  // at the bottom; gives the height left above it
void EchoDebugOutputToStderr();
// One OutputDebugStringA text, its line break dropped: echoed at once, and shown in the pane
// with the others that come before the host's thread next takes its messages.
void ShowDebugOutput(const char* text);

}  // namespace qzhost
