// From Enter to the first call: the plug-in's run against a control, alternating run by
// run in one host process. The control shows the chooser's own template with nothing
// listed, ends on Enter and is closed as the chooser closes (owner enabled, window
// destroyed, owner focused); then it makes the call the script would make first. The
// host times the key to that call either way.
#include <cstdint>
#include <vector>

#include "bench/wine/probe.h"
#include "host/context.h"
#include "host/messages.h"
#include "plugin/dialog_template.h"
#include "plugin/plugin.h"

namespace probe {
namespace {

bool controlEnded = false;

bool ControlProc(sys::Window, unsigned message, sys::WParam wParam, sys::LParam) {
  if (message == sys::kWmInitDialog) return true;
  if (message == sys::kWmCommand && (wParam & 0xFFFF) == qz::kRunButtonId) return controlEnded = true;
  return false;
}

void ControlDialog(sys::Window owner) {
  std::vector<std::uint8_t> bytes = qz::ChooserTemplate();
  sys::Window dialog = sys::CreateDialogIndirect(qz::instanceHandle, bytes.data(), owner, ControlProc);
  if (!dialog) return Report("fail control dialog");
  controlEnded = false;
  sys::EnableWindow(owner, false);
  sys::ShowWindow(dialog, sys::kSwShow);
  sys::Message message;
  while (!controlEnded && sys::GetMessage(&message) > 0) {
    if (sys::IsDialogMessage(dialog, &message)) continue;
    sys::TranslateMessage(&message);
    sys::DispatchMessage(&message);
  }
  sys::EnableWindow(owner, true);
  sys::DestroyWindow(dialog);
  sys::SetFocus(owner);
}

}  // namespace

void LatencyRun(const std::uint32_t* const values[6]) {
  bool control = NextRunNumber() % 2 == 1;
  Report(control ? "latency-run control" : "latency-run plugin");
  if (!control) {
    qz::RunPlugin(values);
    return;
  }
  qz::hostContext.hwndMain = *values[1];
  qz::hostContext.hwndMdiClient = *values[3];
  ControlDialog(qz::hostContext.hwndMain);
  sys::SendMessage(qz::hostContext.hwndMdiClient, qz::MDIGETACTIVE, 0, 0);
  qz::PostUnloadRequest();
  qz::PostUnloadRequest();
}

}  // namespace probe
