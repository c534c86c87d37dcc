// The open documents: the tab bar above the MDI client, and one MDI child per document with
// its editor control. Numbered from 1 in the order they were made; the log names them doc:N.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "standin/model/text_buffer.h"

namespace qzhost {

struct Document {
  int number;
  std::string path;  // empty for a new document
  std::string name;   // its tab's: the file's name, or "Untitled N"
  std::string title;  // its window's: the file's whole path, or "Untitled N"
  TextBuffer buffer;
  HWND frame = nullptr;
  HWND edit = nullptr;
};

// The tab bar and the MDI client, children of the main window; the MDI client's window
// menu lists the documents.
bool RegisterDocumentClass(HINSTANCE instance);
void CreateDocumentArea(HWND main, HMENU windowMenu);
void PlaceDocumentArea(int width, int height);
HWND MdiClient();
HWND Tabs();
void OnTabChange();  // the user picked a tab

Document* NewDocument(const std::string& path, const std::string& text);
// The document's file is `path` from now on (empty: none): its tab and window are named anew.
void NameDocument(Document* d, const std::string& path);
void CloseDocument(Document* d);
void CloseAllDocuments();
const std::vector<std::unique_ptr<Document>>& AllDocuments();
Document* ActiveDocument();                // or nullptr
Document* FindDocument(HWND frameOrEdit);  // or nullptr
HWND ActiveEditor();                       // editor of the active document, or 0
bool IsHostEditor(HWND window);
std::string DocumentWindowName(HWND window);  // doc:N or edit:N, "" for another window

// "doc N WHEN name=... lines=K caret=L:C anchor=L:C", then each line.
void LogDocuments(const char* when);

}  // namespace qzhost
