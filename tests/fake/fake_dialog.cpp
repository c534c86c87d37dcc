// The fake's dialogs and message loop.
// TODO(chooser): a model of the chooser dialog; until then no dialog can be made.
#include "tests/fake/fake_host.h"

namespace fake {
struct Host::DialogState {};
}  // namespace fake

namespace sys {

using fake::host;

Window CreateDialogIndirect(Instance, const void*, Window, DialogProc) { return 0; }
bool ShowWindow(Window, int) { return true; }
bool EnableWindow(Window window, bool enable) {
  host().enableCalls.emplace_back(window, enable);
  return true;
}
Window SetFocus(Window window) {
  host().focusCalls.push_back(window);
  return 0;
}
bool DestroyWindow(Window window) {
  host().RemoveWindow(window);
  return true;
}
Accelerators CreateAcceleratorTable(const Accel*, int) { return 0; }
bool DestroyAcceleratorTable(Accelerators) { return true; }
int GetMessage(Message*) { return 0; }
bool TranslateAccelerator(Window, Accelerators, Message*) { return false; }
bool IsDialogMessage(Window, Message*) { return false; }
void TranslateMessage(const Message*) {}
LResult DispatchMessage(const Message*) { return 0; }
void PostQuitMessage(int) {}

}  // namespace sys
