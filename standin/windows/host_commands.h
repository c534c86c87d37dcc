// The host commands, 2524 to 2557, that a plug-in sends to the main window. A few are
// carried out on the documents; the others are logged and answered with 0.
#pragma once

#include <windows.h>

namespace qzhost {

bool IsHostCommand(UINT message);
const char* HostCommandName(UINT message);  // nullptr for another message
LRESULT OnHostCommand(UINT message, WPARAM wParam);

}  // namespace qzhost
