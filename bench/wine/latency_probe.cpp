// From Enter to the first call: the plug-in's run against a control, taking turns run by
// run in one host process. The control shows the chooser's own template with nothing
// listed, ends on Enter and is closed as the chooser closes (owner enabled, window
// destroyed, owner focused); then it makes the call the script would make first. A third
// kind of run shows the plug-in's own chooser and then makes that call, which parts the
// chooser's share from the runner's. The host times the key to that call every time.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/wine/control_dialog.h"
#include "bench/wine/probe.h"
#include "host/context.h"
#include "host/messages.h"
#include "plugin/chooser.h"
#include "plugin/plugin.h"
#include "plugin/script_list.h"

namespace probe {
namespace {

bool controlEnded = false;

bool ControlProc(sys::Window, unsigned message, sys::WParam wParam, sys::LParam) {
  if (message == sys::kWmInitDialog) return true;
  if (message == sys::kWmCommand && (wParam & 0xFFFF) == qz::kRunButtonId) return controlEnded = true;
  return false;
}

}  // namespace

void LatencyRun(const std::uint32_t* const values[6]) {
  static const char* const kKinds[3] = {"plugin", "control", "chooser"};
  int kind = NextRunNumber() % 3;
  Report(std::string("latency-run ") + kKinds[kind]);
  if (kind == 0) {
    qz::RunPlugin(values);
    return;
  }
  qz::hostContext.hwndMain = *values[1];
  qz::hostContext.hwndMdiClient = *values[3];
  if (kind == 1) {
    controlEnded = false;
    ShowControlDialog(qz::hostContext.hwndMain, qz::ChooserTemplate(), ControlProc, &controlEnded);
  } else {
    sys::InitCommonControls();
    qz::ChooseScript(qz::hostContext.hwndMain, qz::ListScripts(qz::scriptFolder));
  }
  sys::SendMessage(qz::hostContext.hwndMdiClient, qz::MDIGETACTIVE, 0, 0);
  qz::PostUnloadRequest();
  qz::PostUnloadRequest();
}

}  // namespace probe
