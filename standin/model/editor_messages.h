// The editor messages that need nothing but the text model: how the stand-in's editor
// window and the native tests' fake editors answer them, in one place. Their parameters
// are numbers (lines, switches), but for SETSEL's range.
#pragma once

#include <cstdint>

#include "standin/model/text_buffer.h"

namespace qzhost {

// Editor messages the stand-in's code names beside those of host/messages.h; the host's
// numbers.
enum EditorMessage : unsigned {
  kMsgSetReadOnly = 2864,
  kMsgSetTopIndex = 2984,
  kMsgGetTopIndex = 2994,
  kMsgIsModified = 3484,
  kMsgCanUndo = 4324,
  kMsgCanRedo = 4334,
  kMsgRedo = 4374,
  kMsgUndo = 4384,
  kMsgSetBookmark = 4884,
  kMsgGetBookmark = 4894,
};

// The answer to such a message in *result, and whether it may have changed what the
// window shows in *changed. False for any other message, which the caller answers.
bool AnswerTextMessage(TextBuffer& buffer, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, std::intptr_t* result, bool* changed = nullptr);

// The name the host's log gives such a message; nullptr for any other.
const char* TextMessageName(unsigned message);

}  // namespace qzhost
