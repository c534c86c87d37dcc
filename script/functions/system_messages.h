// The system's window messages, below WM_USER, that QZ_SendMex sends: those whose two
// parameters are plain numbers (flags, codes, coordinates, a key; for WM_COMMAND a control's
// handle, which the system checks), as the Win32 documentation gives them. Any other takes
// an address in one of them, where a script's number could only crash or corrupt the host.
// From WM_USER up the messages are the host's own, and all are sent.
#pragma once

#include <cstddef>

#include "host/messages.h"

namespace qz {

constexpr unsigned kWmUser = 0x0400;  // WM_USER

extern const NamedMessage kSendableSystemMessages[];  // named as winuser.h names them
extern const std::size_t kSendableSystemMessageCount;

bool IsSendableSystemMessage(unsigned message);  // one of those listed
inline bool IsSendableToHost(unsigned message) { return message >= kWmUser || IsSendableSystemMessage(message); }

}  // namespace qz
