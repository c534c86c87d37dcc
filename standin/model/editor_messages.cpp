#include "standin/model/editor_messages.h"

#include "host/edit_range.h"
#include "host/messages.h"

namespace qzhost {
namespace {

int AsLine(std::uintptr_t wParam) { return static_cast<int>(static_cast<std::uint32_t>(wParam)); }

}  // namespace

bool AnswerTextMessage(TextBuffer& buffer, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, std::intptr_t* result) {
  switch (message) {
    case qz::SETSEL:
      *result = buffer.SetSel(reinterpret_cast<const qz::EditRange*>(lParam));
      return true;
    case qz::GETLINECOUNT: *result = buffer.LineCount(); return true;
    case qz::GETLINELENGTH: *result = buffer.GetLineLength(AsLine(wParam)); return true;
    case kMsgCanUndo: *result = buffer.CanUndo(); return true;
    case kMsgCanRedo: *result = buffer.CanRedo(); return true;
    case kMsgUndo: *result = buffer.Undo(); return true;
    case kMsgRedo: *result = buffer.Redo(); return true;
  }
  return false;
}

const char* TextMessageName(unsigned message) {
  switch (message) {
    case qz::SETSEL: return "SETSEL";
    case qz::GETLINECOUNT: return "GETLINECOUNT";
    case qz::GETLINELENGTH: return "GETLINELENGTH";
    case kMsgCanUndo: return "CANUNDO";
    case kMsgCanRedo: return "CANREDO";
    case kMsgUndo: return "UNDO";
    case kMsgRedo: return "REDO";
  }
  return nullptr;
}

}  // namespace qzhost
