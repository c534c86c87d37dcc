/*
 * Enlarges an open dialog so that a static's text fits. FitStaticText measures the text,
 * GrowthToFit turns the shortfall into a growth, and GrowDialog moves the items, then the window.
 * Item positions come from the layout but the window's size from the live window, so GrowDialog
 * expects a dialog that has not grown yet.
 */
#include "dialogs/dialog_fit.h"

#include <algorithm>
#include <string>

namespace qz {
namespace {

// With 100 needed, 40 shown, a window of 300 and an area of 340, 60 is wanted but 40 is left, so
// the result is 40.
int Room(int needed, int shown, int window, int area) {
  return std::max(0, std::min(needed - shown, area - window));
}

sys::Rect Mapped(sys::Window dialog, const DialogItem& item) {
  sys::Rect r{item.x, item.y, item.x + item.width, item.y + item.height};
  sys::MapDialogRect(dialog, &r);
  return r;
}

}  // namespace

Pixels GrowthToFit(Pixels needed, Pixels shown, Pixels window, Pixels workArea) {
  return Pixels{Room(needed.width, shown.width, window.width, workArea.width),
                Room(needed.height, shown.height, window.height, workArea.height)};
}

Pixels ItemPixels(sys::Window dialog, const DialogItem& item) {
  sys::Rect r = Mapped(dialog, item);
  return Pixels{r.right - r.left, r.bottom - r.top};
}

Pixels WindowPixels(sys::Window window) {
  sys::Rect r;
  if (!sys::GetWindowRect(window, &r)) return Pixels{};
  return Pixels{r.right - r.left, r.bottom - r.top};
}

Pixels WorkAreaPixels() {
  sys::Rect area = sys::WorkArea();
  return Pixels{area.right - area.left, area.bottom - area.top};
}

void GrowDialog(sys::Window dialog, const DialogLayout& layout, const std::uint8_t* follows,
                Pixels growth) {
  if (growth.width == 0 && growth.height == 0) return;
  for (std::uint16_t i = 0; i < layout.itemCount; ++i) {
    sys::Rect r = Mapped(dialog, layout.items[i]);
    std::uint8_t follow = follows[i];
    // Flags combine: kMovesDown with kGrowsWide and a growth of 30 by 20 shifts the item down 20
    // and widens it by 30.
    if (follow & kMovesRight) r.left += growth.width, r.right += growth.width;
    if (follow & kMovesDown) r.top += growth.height, r.bottom += growth.height;
    if (follow & kGrowsWide) r.right += growth.width;
    if (follow & kGrowsTall) r.bottom += growth.height;
    sys::MoveWindow(sys::GetDlgItem(dialog, layout.items[i].id), r);
  }
  Pixels window = WindowPixels(dialog);
  window.width += growth.width;
  window.height += growth.height;
  sys::Rect area = sys::WorkArea();
  // The max keeps the caption's left end on screen when the window exceeds the work area.
  int left = area.left + std::max(0, (area.right - area.left - window.width) / 2);
  int top = area.top + std::max(0, (area.bottom - area.top - window.height) / 2);
  sys::MoveWindow(dialog, sys::Rect{left, top, left + window.width, top + window.height});
}

void FitStaticText(sys::Window dialog, const DialogLayout& layout, const std::uint8_t* follows,
                   int item, const std::string& text) {
  if (text.empty()) return;
  Pixels shown = ItemPixels(dialog, layout.items[item]);
  Pixels window = WindowPixels(dialog), area = WorkAreaPixels();
  Pixels needed;
  // An item 300 wide in a window of 320 on an area of 1000 may reach 300 + 680 = 980.
  int widest = shown.width + std::max(0, area.width - window.width);  // where its lines wrap
  if (!sys::TextSize(sys::GetDlgItem(dialog, layout.items[item].id), text.data(), text.size(), widest,
                     &needed.width, &needed.height))
    return;
  GrowDialog(dialog, layout, follows, GrowthToFit(needed, shown, window, area));
}

}  // namespace qz
