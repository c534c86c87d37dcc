// The items that the dialogs of scripts share: the prompt above their control, and the
// buttons below it; and the layout of the dialog around them.
#pragma once

#include <cstdint>

#include "dialogs/dialog_fit.h"
#include "dialogs/dialog_template.h"
#include "dialogs/script_dialogs.h"
#include "platform/system.h"

namespace qz {

constexpr std::uint32_t kChildStyle = styles::WS_CHILD | styles::WS_VISIBLE;

// One line of text for now; it grows with the dialog to show a prompt of several lines whole.
constexpr DialogItem kPromptItem = {kChildStyle | styles::SS_LEFT | styles::SS_NOPREFIX, 0,
                                    7, 7, 206, 8, kPromptId, kStaticClass, ""};
constexpr std::uint8_t kPromptFollows = kGrowsWide | kGrowsTall;
constexpr std::uint8_t kButtonFollows = kMovesDown | kMovesRight;

constexpr DialogItem OkButton(std::int16_t x, std::int16_t y) {
  return {kChildStyle | styles::WS_TABSTOP | styles::BS_DEFPUSHBUTTON, 0, x, y, 50, 14,
          static_cast<std::uint16_t>(sys::kIdOk), kButtonClass, "OK"};
}

constexpr DialogItem CancelButton(std::int16_t x, std::int16_t y) {
  return {kChildStyle | styles::WS_TABSTOP | styles::BS_PUSHBUTTON, 0, x, y, 50, 14,
          static_cast<std::uint16_t>(sys::kIdCancel), kButtonClass, "Cancel"};
}

// Captioned when it opens, with a close box; centred, until it grows.
constexpr DialogLayout ScriptDialogLayout(std::int16_t width, std::int16_t height,
                                          const DialogItem* items, std::uint16_t count) {
  return {styles::WS_POPUP | styles::WS_CAPTION | styles::WS_SYSMENU | styles::DS_MODALFRAME |
              styles::DS_CENTER | styles::DS_SETFONT,
          0, 0, 0, width, height, "", 8, "MS Sans Serif", items, count};
}

}  // namespace qz
