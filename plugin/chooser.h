// The modal dialog in which the user picks the script to run.
#pragma once

#include "platform/system.h"
#include "plugin/script_list.h"

namespace qz {

// The value for "nothing chosen": Cancel, Escape, closing the dialog, an empty list.
constexpr int kNoChoice = -1;

// Shows the list over the owner, which is disabled meanwhile; gives the chosen
// index or kNoChoice. Nothing of the dialog is left when it returns.
int ChooseScript(sys::Window owner, const ScriptList& list);

}  // namespace qz
