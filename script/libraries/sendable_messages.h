// The editor messages that qz.send may send: those whose two parameters are plain numbers.
// Any other message may read or write memory at an address in wParam or lParam, so a
// script's number there could crash the host; those stay with qz's own functions.
#pragma once

#include <cstddef>

#include "host/messages.h"

namespace qz {

extern const NamedMessage kSendableMessages[];  // named as in _QZM
extern const std::size_t kSendableMessageCount;

bool IsSendableMessage(unsigned number);

}  // namespace qz
