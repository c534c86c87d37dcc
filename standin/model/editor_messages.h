// The editor messages that need nothing but the text model: how the stand-in's editor
// window and the native tests' fake editors answer them, in one place.
#pragma once

#include <cstdint>

#include "standin/model/text_buffer.h"

namespace qzhost {

// Editor messages the stand-in answers beside those of host/messages.h; the host's numbers.
enum EditorMessage : unsigned {
  kMsgCanUndo = 4324,
  kMsgCanRedo = 4334,
  kMsgRedo = 4374,
  kMsgUndo = 4384,
};

// SETSEL, GETLINECOUNT, GETLINELENGTH, CANUNDO, CANREDO, UNDO and REDO. False for any
// other message, which the caller answers.
bool AnswerTextMessage(TextBuffer& buffer, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, std::intptr_t* result);

// The name the host's log gives such a message; nullptr for any other.
const char* TextMessageName(unsigned message);

}  // namespace qzhost
