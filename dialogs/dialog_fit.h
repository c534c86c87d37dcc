// A dialog of ours that grows to show its text whole, as far as the screen lets it.
#pragma once

#include <cstdint>

#include "dialogs/dialog_template.h"
#include "platform/system.h"

namespace qz {

// How an item follows the dialog's right and bottom edges as the dialog grows.
enum Follow : std::uint8_t {
  kStays = 0,
  kMovesRight = 1,
  kMovesDown = 2,
  kGrowsWide = 4,
  kGrowsTall = 8,
};

struct Pixels {
  int width = 0, height = 0;
};

// How far a dialog grows so that content that needs `needed` fits where it has `shown`:
// never less than nothing, and no further than the work area leaves beside its window.
Pixels GrowthToFit(Pixels needed, Pixels shown, Pixels window, Pixels workArea);

// The item's size in the dialog's pixels, as its layout gives it.
Pixels ItemPixels(sys::Window dialog, const DialogItem& item);
Pixels WindowPixels(sys::Window window);
Pixels WorkAreaPixels();

// Grows the dialog by `growth`, each item of the layout following as its entry of `follows`
// says, and centres it in the work area again.
void GrowDialog(sys::Window dialog, const DialogLayout& layout, const std::uint8_t* follows,
                Pixels growth);

// Grows the dialog until the text of the static `item` shows whole, up to the work area.
void FitStaticText(sys::Window dialog, const DialogLayout& layout, const std::uint8_t* follows,
                   int item, const std::string& text);

}  // namespace qz
