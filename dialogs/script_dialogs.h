// The windows a script shows with qz.ask, qz.input, qz.choose and qz.show, and the one in
// which the runner shows a console script's output. Each is owned by the given window,
// which it disables while shown; keys typed before it came are dropped, and none touches
// the clipboard. Each gives kDialogNotMade (modal_dialog.h) when the system made no window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/modal_dialog.h"
#include "platform/system.h"

namespace qz {

// Their controls' ids: none is 100 or 0xFFFF, which hold the system message box's text.
constexpr int kPromptId = 110;
constexpr int kInputBoxId = 111;
constexpr int kChoiceListId = 112;
constexpr int kReportBoxId = 113;
constexpr int kSelectAllCommand = 300;  // Ctrl+A in the report window

// qz.ask: a box with Yes, No and Cancel and the question icon.
constexpr int kAnsweredNo = 0, kAnsweredYes = 1;
int AskQuestion(sys::Window owner, const char* text, const char* caption);
// The box's result as AskQuestion gives it: Yes, No, else cancelled (Cancel, Escape, the close
// box); 0, no box at all, is kDialogNotMade.
int QuestionAnswer(int boxResult);

// qz.input: the prompt, a one-line edit box holding `initial`, all of it selected, OK and
// Cancel. 0 for OK, with the box's text in *text; or kDialogCancelled.
int AskForText(sys::Window owner, std::string_view prompt, std::string_view initial,
               std::string_view caption, std::string* text);
std::vector<std::uint8_t> InputTemplate();

// qz.choose: the prompt above a list of the items, `selected` (from 0) selected. The index
// chosen (from 0) with OK, Enter or a double-click; or kDialogCancelled. A list box that takes
// not every item is kDialogNotMade too.
int ChooseFromList(sys::Window owner, std::string_view prompt, const std::vector<const char*>& items,
                   int selected, std::string_view caption);
std::vector<std::uint8_t> ListTemplate();

// qz.show and the console: the text, read-only, in a fixed-pitch font with both scroll
// bars, to select and copy; Enter, Escape, OK and the close box all close it, with 0.
int ShowText(sys::Window owner, std::string_view text, std::string_view caption);
std::vector<std::uint8_t> TextWindowTemplate();

}  // namespace qz
