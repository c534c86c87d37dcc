// qz.choose's dialog: a prompt above a list box, OK and Cancel.
#include <cstring>
#include <string>

#include "dialogs/dialog_fit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/layout_items.h"
#include "dialogs/script_dialogs.h"

namespace qz {
namespace {

using namespace styles;

// Creation order is tab order: the list box is the first stop, and takes the focus.
constexpr DialogItem kListItems[] = {
    kPromptItem,
    {kChildStyle | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
     7, 19, 206, 134, kChoiceListId, kListBoxClass, ""},
    OkButton(109, 159),
    CancelButton(163, 159),
};
constexpr std::uint8_t kListFollows[] = {kPromptFollows, kMovesDown | kGrowsWide, kButtonFollows,
                                         kButtonFollows};
constexpr DialogLayout kListLayout = ScriptDialogLayout(220, 180, kListItems, 4);

// What the open dialog shows.
struct Choosing {
  std::string prompt, caption;
  const std::vector<const char*>* items = nullptr;
  int selected = 0;
} choosing;

// The list box does not sort, so its indices are the items'. It is filled with its drawing
// off: a list box that redraws after each entry takes seconds for a few thousand.
bool FillList(sys::Window list) {
  const std::vector<const char*>& items = *choosing.items;
  std::size_t bytes = 0;
  for (const char* item : items) bytes += std::strlen(item) + 1;
  sys::SendMessage(list, sys::kWmSetRedraw, 0, 0);
  sys::SendMessage(list, sys::kLbInitStorage, items.size(), static_cast<sys::LParam>(bytes));
  bool all = true;
  for (const char* item : items) {
    if (sys::SendMessage(list, sys::kLbAddString, 0, reinterpret_cast<sys::LParam>(item)) < 0) {
      all = false;  // LB_ERR or LB_ERRSPACE
      break;
    }
  }
  sys::SendMessage(list, sys::kWmSetRedraw, 1, 0);
  return all;
}

bool OnInitDialog(sys::Window dialog) {
  sys::SetWindowText(dialog, choosing.caption.c_str());
  sys::SetWindowText(sys::GetDlgItem(dialog, kPromptId), choosing.prompt.c_str());
  sys::Window list = sys::GetDlgItem(dialog, kChoiceListId);
  if (!FillList(list)) EndModalDialog(kDialogNotMade);  // a part of the list would mislead
  sys::SendMessage(list, sys::kLbSetCurSel, static_cast<sys::WParam>(choosing.selected), 0);
  FitStaticText(dialog, kListLayout, kListFollows, 0, choosing.prompt);
  return true;  // the focus goes to the first tab stop, the list box
}

void Choose(sys::Window dialog) {
  auto index = sys::SendMessage(sys::GetDlgItem(dialog, kChoiceListId), sys::kLbGetCurSel, 0, 0);
  EndModalDialog(index < 0 ? kDialogCancelled : static_cast<int>(index));
}

bool OnCommand(sys::Window dialog, unsigned id, unsigned code) {
  if (id == sys::kIdOk || (id == kChoiceListId && code == sys::kLbnDblClk)) {
    Choose(dialog);
    return true;
  }
  if (id != sys::kIdCancel) return false;
  EndModalDialog(kDialogCancelled);
  return true;
}

bool ListProc(sys::Window dialog, unsigned message, sys::WParam wParam, sys::LParam) {
  switch (message) {
    case sys::kWmInitDialog: return OnInitDialog(dialog);
    case sys::kWmCommand: return OnCommand(dialog, wParam & 0xFFFF, (wParam >> 16) & 0xFFFF);
    case sys::kWmClose: EndModalDialog(kDialogCancelled); return true;
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> ListTemplate() { return BuildDialogTemplate(kListLayout); }

int ChooseFromList(sys::Window owner, std::string_view prompt, const std::vector<const char*>& items,
                   int selected, std::string_view caption) {
  choosing = Choosing{WithCrLf(prompt), std::string(caption), &items, selected};
  std::vector<std::uint8_t> bytes = ListTemplate();
  DiscardTypedKeys();
  int end = ShowModal(owner, {&bytes, ListProc, {}});
  choosing = Choosing{};
  return end;
}

}  // namespace qz
