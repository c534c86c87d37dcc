// qz.ask's box: the system's own, with Yes, No and Cancel.
#include "dialogs/script_dialogs.h"

namespace qz {

int QuestionAnswer(int boxResult) {
  switch (boxResult) {
    case sys::kIdYes: return kAnsweredYes;
    case sys::kIdNo: return kAnsweredNo;
    case 0: return kDialogNotMade;
  }
  return kDialogCancelled;
}

int AskQuestion(sys::Window owner, const char* text, const char* caption) {
  DiscardTypedKeys();
  return QuestionAnswer(sys::MessageBox(owner, text, caption, sys::kMbYesNoCancel | sys::kMbIconQuestion));
}

}  // namespace qz
