// Documents to and from files: opened from the command line or the File menu, saved by the
// menu and by the host commands.
#pragma once

#include <windows.h>

#include <string>

#include "standin/windows/documents.h"

namespace qzhost {

int OpenDocument(const std::string& path);  // its number, or -1 when it cannot be read
bool SaveDocument(Document* d);             // false for a new document: it has no file yet
// Asks for a file (the system's Save dialog), saves the document there, and names it after it.
bool SaveDocumentAs(HWND owner, Document* d);
void OpenWithDialog(HWND owner);

}  // namespace qzhost
