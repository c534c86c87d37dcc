// qz.input's dialog: a prompt, a one-line edit box, OK and Cancel.
#include <string>

#include "dialogs/dialog_fit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/layout_items.h"
#include "dialogs/script_dialogs.h"

namespace qz {
namespace {

using namespace styles;

// Creation order is tab order: the edit box is the first stop.
constexpr DialogItem kInputItems[] = {
    kPromptItem,
    {kChildStyle | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 7, 19, 206, 14, kInputBoxId, kEditClass, ""},
    OkButton(109, 41),
    CancelButton(163, 41),
};
constexpr std::uint8_t kInputFollows[] = {kPromptFollows, kMovesDown | kGrowsWide, kButtonFollows,
                                          kButtonFollows};
constexpr DialogLayout kInputLayout = ScriptDialogLayout(220, 62, kInputItems, 4);

// What the open dialog shows, and where its answer goes.
struct Asking {
  std::string prompt, initial, caption;
  std::string* text = nullptr;
} asking;

bool OnInitDialog(sys::Window dialog) {
  sys::SetWindowText(dialog, asking.caption.c_str());
  sys::SetWindowText(sys::GetDlgItem(dialog, kPromptId), asking.prompt.c_str());
  sys::Window box = sys::GetDlgItem(dialog, kInputBoxId);
  sys::SendMessage(box, sys::kEmSetLimitText, 0, 0);  // as much as an edit box holds
  sys::SetWindowText(box, asking.initial.c_str());
  FitStaticText(dialog, kInputLayout, kInputFollows, 0, asking.prompt);
  sys::SetFocus(box);
  sys::SendMessage(box, sys::kEmSetSel, 0, -1);  // all of it, so that typing replaces it
  return false;  // the focus is set
}

bool OnCommand(sys::Window dialog, unsigned id) {
  if (id == sys::kIdOk) {
    *asking.text = sys::GetWindowText(sys::GetDlgItem(dialog, kInputBoxId));
    EndModalDialog(0);
    return true;
  }
  if (id != sys::kIdCancel) return false;
  EndModalDialog(kDialogCancelled);
  return true;
}

bool InputProc(sys::Window dialog, unsigned message, sys::WParam wParam, sys::LParam) {
  switch (message) {
    case sys::kWmInitDialog: return OnInitDialog(dialog);
    case sys::kWmCommand: return OnCommand(dialog, wParam & 0xFFFF);
    case sys::kWmClose: EndModalDialog(kDialogCancelled); return true;
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> InputTemplate() { return BuildDialogTemplate(kInputLayout); }

int AskForText(sys::Window owner, std::string_view prompt, std::string_view initial,
               std::string_view caption, std::string* text) {
  asking = Asking{WithCrLf(prompt), std::string(initial), std::string(caption), text};
  std::vector<std::uint8_t> bytes = InputTemplate();
  DiscardTypedKeys();
  int end = ShowModal(owner, {&bytes, InputProc, {}});
  asking = Asking{};
  return end;
}

}  // namespace qz
