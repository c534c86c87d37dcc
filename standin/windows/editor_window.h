// The editor control of a document window: child id 1026, shows a TextBuffer, lets a user
// type and move the caret, and answers the editor messages a plug-in sends.
#pragma once

#include <windows.h>

#include "standin/model/text_buffer.h"

namespace qzhost {

bool RegisterEditorClass(HINSTANCE instance);
HWND CreateEditor(HWND parent, TextBuffer* buffer);
// GETLINE then copies a line of any length whole, as an editor may (else it cuts at 16383 bytes).
void CopyWholeLines(bool whole);

}  // namespace qzhost
