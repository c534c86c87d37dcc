/*
 * Makes a modeless dialog act as a modal one by pumping messages here until the flag is set or
 * GetMessage gives zero or less.
 */
#include "bench/wine/control_dialog.h"

#include "bench/wine/probe.h"
#include "host/context.h"

namespace probe {

void ShowControlDialog(sys::Window owner, const std::vector<std::uint8_t>& dialogTemplate,
                       sys::DialogProc procedure, const bool* ended) {
  sys::Window dialog = sys::CreateDialogIndirect(qz::instanceHandle, dialogTemplate.data(), owner, procedure);
  if (!dialog) return Report("fail control dialog");
  sys::EnableWindow(owner, false);
  sys::ShowWindow(dialog, sys::kSwShow);
  sys::Message message;
  while (!*ended && sys::GetMessage(&message) > 0) {
    if (sys::IsDialogMessage(dialog, &message)) continue;
    sys::TranslateMessage(&message);
    sys::DispatchMessage(&message);
  }
  // Comes before the destroy: Windows cannot activate a disabled owner and would bring another
  // window forward.
  sys::EnableWindow(owner, true);
  sys::DestroyWindow(dialog);
  sys::SetFocus(owner);
}

}  // namespace probe
