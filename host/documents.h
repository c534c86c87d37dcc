// The host's document windows, as its MDI client holds them, and their titles.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace qz {

// The active document window's title, as the host sets it; none without an active document.
std::optional<std::string> ActiveDocumentTitle();

// The document windows in the MDI client's order, the active one first. A window that has an
// owner (a minimised document's icon title) is none.
std::vector<sys::Window> DocumentWindows();

// WM_MDIACTIVATE to the MDI client. The run's editor (hwndEdit, where editor commands go)
// becomes the document's own, so that every function acts on it from then on.
void ActivateDocument(sys::Window document);

}  // namespace qz
