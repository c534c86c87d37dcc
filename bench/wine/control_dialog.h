// The control that the plug-in's dialogs are timed against: a dialog of the same template
// shown over the owner, which is disabled meanwhile, run by a plain loop until its procedure
// sets *ended, then closed as ShowModal closes one (owner enabled, window destroyed, owner
// focused).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system.h"

namespace probe {

void ShowControlDialog(sys::Window owner, const std::vector<std::uint8_t>& dialogTemplate,
                       sys::DialogProc procedure, const bool* ended);

}  // namespace probe
