#include "dialogs/modal_dialog.h"

#include "host/context.h"

namespace qz {
namespace {

// The dialog being shown; a dialog's procedure ends it through here.
struct Shown {
  bool ended = false;
  int value = kDialogCancelled;
  Shown* outer = nullptr;  // one shown while this one was open, by a host's message
};
Shown* shown = nullptr;

// The dialog's own loop: its keys first, then the dialog keys, then the rest.
void RunLoop(sys::Window dialog, sys::Accelerators keys, const Shown& state) {
  sys::Message message;
  while (!state.ended) {
    int got = sys::GetMessage(&message);
    if (got == 0) {  // WM_QUIT belongs to the host's loop: put it back
      sys::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (got < 0) return;
    if (keys && sys::TranslateAccelerator(dialog, keys, &message)) continue;
    if (sys::IsDialogMessage(dialog, &message)) continue;
    sys::TranslateMessage(&message);
    sys::DispatchMessage(&message);
  }
}

// While shown the owner is disabled; afterwards it is enabled and focused again, and the
// dialog and its keys are gone, however the loop ended.
class ShownDialog {
 public:
  ShownDialog(sys::Window owner, sys::Window dialog, const std::vector<sys::Accel>& keys)
      : owner_(owner),
        dialog_(dialog),
        keys_(keys.empty() ? 0 : sys::CreateAcceleratorTable(keys.data(), static_cast<int>(keys.size()))) {
    if (owner_) sys::EnableWindow(owner_, false);
    sys::ShowWindow(dialog_, sys::kSwShow);
  }
  ~ShownDialog() {
    if (owner_) sys::EnableWindow(owner_, true);  // before the dialog goes, so the owner is activated
    if (keys_) sys::DestroyAcceleratorTable(keys_);
    sys::DestroyWindow(dialog_);
    if (owner_) sys::SetFocus(owner_);
  }
  ShownDialog(const ShownDialog&) = delete;
  ShownDialog& operator=(const ShownDialog&) = delete;
  sys::Accelerators keys() const { return keys_; }

 private:
  sys::Window owner_, dialog_;
  sys::Accelerators keys_;
};

// The dialog's state is the current one from before its WM_INITDIALOG until it is gone.
struct Current {
  Shown state;
  Current() {
    state.outer = shown;
    shown = &state;
  }
  ~Current() { shown = state.outer; }
};

}  // namespace

sys::Window DialogOwner() {
  return sys::IsWindow(hostContext.hwndMain) ? hostContext.hwndMain : 0;
}

void DiscardTypedKeys() {
  sys::Message typed;
  while (sys::PeekMessage(&typed, sys::kWmKeyFirst, sys::kWmKeyLast, sys::kPmRemove)) {
    if (typed.message != sys::kWmQuit) continue;
    sys::PostQuitMessage(static_cast<int>(typed.wParam));
    return;
  }
}

int ShowModal(sys::Window owner, const ModalDialog& dialog) {
  Current current;
  sys::Window window = sys::CreateDialogIndirect(instanceHandle, dialog.dialogTemplate->data(), owner,
                                                 dialog.procedure);
  if (!window) return kDialogNotMade;
  {
    ShownDialog open(owner, window, dialog.keys);
    RunLoop(window, open.keys(), current.state);
  }
  return current.state.ended ? current.state.value : kDialogCancelled;
}

void EndModalDialog(int value) {
  if (!shown || shown->ended) return;
  shown->ended = true;
  shown->value = value;
}

}  // namespace qz
