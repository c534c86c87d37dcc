// qz.choose showing 10,000 entries, against a C++ loop that fills a list box of the same
// dialog the same way (its drawing off, its storage asked for first). Each side is timed from
// the call to the moment the system first finds nothing left to do but the timer that then
// cancels the dialog, so the dialog has been painted; and to the call's return. The two take
// turns, the one that goes first changing each repetition.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/wine/control_dialog.h"
#include "bench/wine/probe.h"
#include "dialogs/script_dialogs.h"
#include "host/context.h"
#include "lauxlib.h"
#include "script/engine/script_memory.h"
#include "script/libraries/libraries.h"

namespace probe {
namespace {

constexpr int kEntries = 10000;
constexpr int kRepetitions = 15;

const char kMakeItems[] =
    "items = {} for i = 1, 10000 do items[i] = 'entry number ' .. i end";
const char kChoose[] = "qz.choose('Pick one of ten thousand:', items)";

struct Timing {
  double shownMs, wholeMs;
};

std::vector<std::string> texts;  // the C++ side's entries, made before it is timed
bool controlEnded = false;

bool ControlProc(sys::Window dialog, unsigned message, sys::WParam wParam, sys::LParam) {
  if (message == sys::kWmCommand && (wParam & 0xFFFF) == static_cast<unsigned>(sys::kIdCancel))
    return controlEnded = true;
  if (message != sys::kWmInitDialog) return false;
  sys::SetWindowText(dialog, "Lua");
  sys::Window list = sys::GetDlgItem(dialog, qz::kChoiceListId);
  sys::SendMessage(list, sys::kWmSetRedraw, 0, 0);
  sys::SendMessage(list, sys::kLbInitStorage, texts.size(), static_cast<sys::LParam>(texts.size() * 20));
  for (const std::string& text : texts)
    sys::SendMessage(list, sys::kLbAddString, 0, reinterpret_cast<sys::LParam>(text.c_str()));
  sys::SendMessage(list, sys::kWmSetRedraw, 1, 0);
  sys::SendMessage(list, sys::kLbSetCurSel, 0, 0);
  return true;
}

Timing Choose(lua_State* L, bool qzChoose) {
  long long cancelledAt = 0;
  CancelDialogWhenIdle("Lua", &cancelledAt);
  long long start = Clock();
  if (qzChoose) {
    if (luaL_dostring(L, kChoose)) Report(std::string("fail qz.choose: ") + lua_tostring(L, -1));
  } else {
    controlEnded = false;
    ShowControlDialog(qz::hostContext.hwndMain, qz::ListTemplate(), ControlProc, &controlEnded);
  }
  long long end = Clock();
  return Timing{cancelledAt ? Microseconds(start, cancelledAt) / 1000 : -1, Microseconds(start, end) / 1000};
}

}  // namespace

void MeasureChoose() {
  qz::ScriptMemory memory;
  lua_State* L = memory.NewState();
  qz::OpenScriptLibraries(L, {"base", "qz"});
  if (luaL_dostring(L, kMakeItems)) return Report("fail the items");
  for (int i = 1; i <= kEntries; ++i) texts.push_back("entry number " + std::to_string(i));
  for (int r = 0; r < kRepetitions; ++r) {
    bool qzFirst = r % 2 == 0;
    Timing first = Choose(L, qzFirst), second = Choose(L, !qzFirst);
    const Timing& qz = qzFirst ? first : second;
    const Timing& cpp = qzFirst ? second : first;
    char line[160];
    std::snprintf(line, sizeof line, "choose qz-shown=%.2f qz-whole=%.2f cpp-shown=%.2f cpp-whole=%.2f",
                  qz.shownMs, qz.wholeMs, cpp.shownMs, cpp.wholeMs);
    Report(line);
  }
  lua_close(L);
  texts.clear();
}

}  // namespace probe
