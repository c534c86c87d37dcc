// The modal dialog in which the user picks the script to run.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system.h"
#include "plugin/script_list.h"

namespace qz {

// Ids of the chooser's controls and of its Escape command.
constexpr int kScriptListId = 100;
constexpr int kRunButtonId = 1;  // IDOK, so Enter presses it
constexpr int kCancelButtonId = 105;
constexpr int kEscapeCommand = 200;

// The chooser's template: a list box above "Run!" and "Cancel".
std::vector<std::uint8_t> ChooserTemplate();

// The value for "nothing chosen": Cancel, Escape, closing the dialog, an empty list.
constexpr int kNoChoice = -1;

// Shows the list over the owner, which is disabled meanwhile; gives the chosen
// index or kNoChoice. Nothing of the dialog is left when it returns.
int ChooseScript(sys::Window owner, const ScriptList& list);

}  // namespace qz
