// qz.show's window, and the console's: a read-only edit box in a fixed-pitch font and OK.
#include <algorithm>
#include <string>

#include "dialogs/dialog_fit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/layout_items.h"
#include "dialogs/script_dialogs.h"

namespace qz {
namespace {

using namespace styles;

constexpr int kEditRoom = 24;  // pixels of an edit box that its text cannot use: its scroll bars

constexpr DialogItem kTextItems[] = {
    {kChildStyle | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
     WS_EX_CLIENTEDGE, 7, 7, 386, 211, kReportBoxId, kEditClass, ""},
    OkButton(343, 225),
};
constexpr std::uint8_t kTextFollows[] = {kGrowsWide | kGrowsTall, kButtonFollows};
constexpr DialogLayout kTextLayout = ScriptDialogLayout(400, 246, kTextItems, 2);

// Enter and Escape close the window from the edit box too, which a multi-line one would keep.
const std::vector<sys::Accel> kTextKeys = {
    {sys::kFVirtKey, sys::kVkReturn, static_cast<std::uint16_t>(sys::kIdOk)},
    {sys::kFVirtKey, sys::kVkEscape, static_cast<std::uint16_t>(sys::kIdCancel)},
    {sys::kFVirtKey | sys::kFControl, 'A', kSelectAllCommand},
};

struct Showing {
  std::string text, caption;
} showing;

// As wide and tall as the text in the edit box's font, up to the work area.
void FitText(sys::Window dialog, sys::Window box) {
  int columnWidth = 0, lineHeight = 0;
  if (!sys::TextSize(box, "M", 1, 0, &columnWidth, &lineHeight)) return;
  TextGrid grid = GridOf(showing.text);
  Pixels needed{static_cast<int>(std::min<std::size_t>(grid.columns, 10000)) * columnWidth + kEditRoom,
                static_cast<int>(std::min<std::size_t>(grid.lines, 10000)) * lineHeight + kEditRoom};
  Pixels shown = ItemPixels(dialog, kTextItems[0]);
  GrowDialog(dialog, kTextLayout, kTextFollows,
             GrowthToFit(needed, shown, WindowPixels(dialog), WorkAreaPixels()));
}

bool OnInitDialog(sys::Window dialog) {
  sys::SetWindowText(dialog, showing.caption.c_str());
  sys::Window box = sys::GetDlgItem(dialog, kReportBoxId);
  sys::SendMessage(box, sys::kWmSetFont, sys::FixedPitchFont(), 0);
  sys::SendMessage(box, sys::kEmSetLimitText, 0, 0);
  sys::SetWindowText(box, showing.text.c_str());
  FitText(dialog, box);
  sys::SetFocus(box);
  sys::SendMessage(box, sys::kEmSetSel, 0, 0);  // the caret at the start, nothing selected
  return false;  // the focus is set
}

bool OnCommand(sys::Window dialog, unsigned id) {
  if (id == kSelectAllCommand) {
    sys::SendMessage(sys::GetDlgItem(dialog, kReportBoxId), sys::kEmSetSel, 0, -1);
    return true;
  }
  if (id != sys::kIdOk && id != sys::kIdCancel) return false;
  EndModalDialog(0);
  return true;
}

bool TextProc(sys::Window dialog, unsigned message, sys::WParam wParam, sys::LParam) {
  switch (message) {
    case sys::kWmInitDialog: return OnInitDialog(dialog);
    case sys::kWmCommand: return OnCommand(dialog, wParam & 0xFFFF);
    case sys::kWmClose: EndModalDialog(0); return true;
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> TextWindowTemplate() { return BuildDialogTemplate(kTextLayout); }

int ShowText(sys::Window owner, std::string_view text, std::string_view caption) {
  showing = Showing{WithCrLf(text), std::string(caption)};
  std::vector<std::uint8_t> bytes = TextWindowTemplate();
  DiscardTypedKeys();
  int end = ShowModal(owner, {&bytes, TextProc, kTextKeys});
  showing = Showing{};
  return end;
}

}  // namespace qz
