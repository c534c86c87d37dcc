#include "plugin/chooser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dialogs/dialog_template.h"
#include "dialogs/modal_dialog.h"

namespace qz {
namespace {

using namespace styles;

constexpr std::uint32_t kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Creation order is tab order: the list box first, so it takes the focus.
constexpr DialogItem kChooserItems[] = {
    {kControl | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
     2, 2, 134, 67, kScriptListId, kListBoxClass, ""},
    {kControl | BS_DEFPUSHBUTTON, 0, 3, 71, 53, 15, kRunButtonId, kButtonClass, "Run!"},
    {kControl | BS_PUSHBUTTON, 0, 83, 71, 53, 15, kCancelButtonId, kButtonClass, "Cancel"},
};

// No WS_SYSMENU: the dialog has no system menu and no close box.
constexpr DialogLayout kChooserLayout = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT, 0, 0, 0, 140, 89,
    "Choose Lua script", 8, "MS Sans Serif", kChooserItems, 3,
};

const sys::Accel kEscapeKey = {sys::kFVirtKey, sys::kVkEscape, kEscapeCommand};
constexpr int kEntryInset = 4;  // pixels: a list box draws each entry a little in from both edges

// The open chooser; its handlers act on the dialog through it.
struct Chooser {
  sys::Window dialog = 0;
  const ScriptList* list = nullptr;
};
Chooser chooser;

sys::Window ListBox() { return sys::GetDlgItem(chooser.dialog, kScriptListId); }

// The list box scrolls sideways only as far as it is told: as far as the widest name.
void SetScrollWidth(sys::Window listBox) {
  int widest = 0;
  for (const std::string& name : *chooser.list)
    widest = std::max(widest, sys::TextWidth(listBox, name.c_str(), name.size()));
  if (widest > 0) widest += kEntryInset;
  sys::SendMessage(listBox, sys::kLbSetHorizontalExtent, static_cast<sys::WParam>(widest), 0);
}

bool OnInitDialog(sys::Window dialog) {
  chooser.dialog = dialog;
  sys::Window listBox = ListBox();
  // The list box does not sort, so its indices are the list's.
  for (const std::string& name : *chooser.list) {
    sys::SendMessage(listBox, sys::kLbAddString, 0, reinterpret_cast<sys::LParam>(name.c_str()));
  }
  SetScrollWidth(listBox);
  sys::SendMessage(listBox, sys::kLbSetCurSel, 0, 0);  // an empty list stays unselected
  return true;  // the focus goes to the first tab stop, the list box
}

bool OnRun() {
  // LB_ERR, with nothing selected, is -1 too.
  EndModalDialog(static_cast<int>(sys::SendMessage(ListBox(), sys::kLbGetCurSel, 0, 0)));
  return true;
}

bool OnCommand(unsigned id, unsigned code) {
  if (id == kEscapeCommand) {  // from the accelerator, whatever the code says
    EndModalDialog(kNoChoice);
    return true;
  }
  if (code != sys::kBnClicked) return false;  // list box notifications do nothing
  if (id == kRunButtonId) return OnRun();
  if (id == kCancelButtonId) {
    EndModalDialog(kNoChoice);
    return true;
  }
  return false;
}

// Alt+F4 counts as Cancel: closing a dialog should never run a script.
bool OnClose() {
  EndModalDialog(kNoChoice);
  return true;
}

bool ChooserProc(sys::Window dialog, unsigned message, sys::WParam wParam, sys::LParam) {
  switch (message) {
    case sys::kWmInitDialog: return OnInitDialog(dialog);
    case sys::kWmCommand: return OnCommand(wParam & 0xFFFF, (wParam >> 16) & 0xFFFF);
    case sys::kWmClose: return OnClose();
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> ChooserTemplate() { return BuildDialogTemplate(kChooserLayout); }

int ChooseScript(sys::Window owner, const ScriptList& list) {
  chooser = Chooser{};
  chooser.list = &list;
  std::vector<std::uint8_t> bytes = ChooserTemplate();
  int choice = ShowModal(owner, {&bytes, ChooserProc, {kEscapeKey}});
  chooser = Chooser{};
  return choice < 0 ? kNoChoice : choice;
}

}  // namespace qz
