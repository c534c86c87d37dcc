// Key strokes and mouse clicks posted into the host's thread as a user makes them, so that
// the receiving window's own message loop, accelerator and default button take part.
#pragma once

#include <windows.h>

#include <string>

namespace qzhost {

void StartUserInput(DWORD guiThread);  // watches that thread's queue, for the key strokes
void StopUserInput();                  // the queue hook and its event released

bool IsKeyStroke(const std::string& stroke);  // Enter, Escape, ..., a letter; Alt+K, Ctrl+K
// The control in window that has the focus, waiting a little for one; with window 0, the
// thread's focus anywhere. Gives window itself when none of it has the focus.
HWND FocusIn(HWND window);
// Down and up; returns once the thread has handled both and the character they made.
void PressKey(HWND target, const std::string& stroke);
void PostClick(HWND window, POINT at, bool twice);
void ClickMiddle(HWND window);  // one click in the middle of its client area
// Each byte as the character a key stroke makes (WM_CHAR) to target; returns once the
// thread has handled them.
void TypeCharacters(HWND target, const std::string& text);
// Through the system's input, as a user types: whichever window has the focus when the
// host's thread reads its input takes the key. Nothing waits for that, since the host may
// be frozen. False when the system took none of it.
bool TypeKey(const std::string& stroke);

}  // namespace qzhost
