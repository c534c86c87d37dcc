/*
 * Answers for the run's document windows by asking the MDI client in hostContext, which must be
 * filled before any of this is called.
 */
#include "host/documents.h"

#include "host/context.h"
#include "host/editor.h"
#include "host/messages.h"

namespace qz {

std::optional<std::string> ActiveDocumentTitle() {
  sys::Window document = GetActiveMdiChild();
  if (!document) return std::nullopt;
  return sys::GetWindowText(document);
}

std::vector<sys::Window> DocumentWindows() {
  std::vector<sys::Window> documents;
  for (sys::Window w = sys::GetWindow(hostContext.hwndMdiClient, sys::kGwChild); w;
       w = sys::GetWindow(w, sys::kGwHwndNext)) {
    if (!sys::GetWindow(w, sys::kGwOwner)) documents.push_back(w);
  }
  return documents;
}

void ActivateDocument(sys::Window document) {
  sys::SendMessage(hostContext.hwndMdiClient, sys::kWmMdiActivate, document, 0);
  // A document without a child of that id leaves hwndEdit at the editor it named before.
  if (sys::Window editor = sys::GetDlgItem(document, kEditorControlId)) hostContext.hwndEdit = editor;
}

}  // namespace qz
