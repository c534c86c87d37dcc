// Registers one of the host's window classes: the main window, the documents, the editor.
#pragma once

#include <windows.h>

namespace qzhost {

inline bool RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC proc,
                                int backgroundColor, LPCSTR cursor = IDC_ARROW) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColor + 1));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace qzhost
