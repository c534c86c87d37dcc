// The dialogs that the editor commands FIND, FINDREPLACE, GOTOLINE and PROPERTIES open:
// small modal dialogs of the stand-in that ask what the host's own would and then tell
// the document's model. Each is answered as a message box is: its prompt comes first, and
// Enter presses its default button, which keeps what the dialog shows.
#pragma once

#include <windows.h>

#include "standin/model/text_buffer.h"

namespace qzhost {

bool IsDialogCommand(unsigned command);
// The command's result: what the model gave for the dialog's action; 0 when cancelled.
int RunEditorDialog(HWND editor, TextBuffer* buffer, unsigned command);

}  // namespace qzhost
