// What every window of ours that waits for the user shares: its owner, the keys typed before
// it came, and the modal loop that runs it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system.h"

namespace qz {

// The host's main window; none once a script has closed it, so that a window of ours is
// not owned by one that is gone.
sys::Window DialogOwner();

// Keys typed into the frozen host before a window of ours came must not answer it. The
// peek also gives a WM_QUIT that the host posted, whatever the range: that one is put back
// for the host's loop.
void DiscardTypedKeys();

// How a dialog of ours can end besides with a value of its own, which is 0 or more.
constexpr int kDialogCancelled = -1;  // Escape, Cancel, the close box, the host quitting
constexpr int kDialogNotMade = -2;    // the system made no dialog

struct ModalDialog {
  const std::vector<std::uint8_t>* dialogTemplate;
  sys::DialogProc procedure;
  std::vector<sys::Accel> keys;  // looked at before the dialog keys
};

// Shows the dialog over the owner, which is disabled meanwhile, until its procedure calls
// EndModalDialog; a WM_QUIT (put back for the host) or a loop that fails ends it as
// kDialogCancelled. Afterwards the owner is enabled and focused again, and nothing of the
// dialog is left, however it ended.
int ShowModal(sys::Window owner, const ModalDialog& dialog);

// From the procedure of the dialog that ShowModal shows: it ends with this value.
void EndModalDialog(int value);

}  // namespace qz
