// The host's windows: the main window with its menu, the document tab bar, the MDI client
// and one document window (with its editor control) per open file.
#pragma once

#include <windows.h>

#include <string>

#include "standin/options.h"
#include "standin/text_buffer.h"

namespace qzhost {

constexpr UINT kRunMessage = WM_APP + 1;     // run the plug-in, as the menu does
constexpr UINT kFinishMessage = WM_APP + 2;  // log the end state and exit (--exit)

bool CreateHostWindows(HINSTANCE instance, const Options& options);
HWND MainWindow();
HWND ActiveEditor();               // editor of the active document, or 0
int OpenDocument(const std::string& path);  // its number, or -1
TextBuffer* ActiveBuffer();
void LogDocuments(const char* when);

std::string HostWindowName(HWND window);  // "" for a window that is not the host's
bool IsHostEditor(HWND window);
const char* HostCommandName(UINT message);  // the main window's commands, 2524 to 2557

}  // namespace qzhost
