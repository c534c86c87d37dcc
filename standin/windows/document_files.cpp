/*
 * Moves text between disk files and the buffers of open documents. Opening reads the whole file
 * first and makes a document only when that worked; saving writes the buffer's joined text to the
 * path the document holds. The two functions with a dialog only obtain a path and then go through
 * the same open and save functions, which do the logging.
 */
#include "standin/windows/document_files.h"

#include <commdlg.h>

#include <cstdio>

#include "standin/base/log.h"

namespace qzhost {
namespace {

bool ReadFileText(const std::string& path, std::string* text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text->append(chunk, n);
  std::fclose(f);
  return true;
}

bool WriteFileText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write. It also flushes what
  // is still buffered, so a full disk may show only here.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int OpenDocument(const std::string& path) {
  std::string text;
  if (!ReadFileText(path, &text)) {
    Log("host open " + Quote(path) + " failed");
    return -1;
  }
  Document* d = NewDocument(path, text);
  Log("host open doc:" + Dec(d->number) + " " + Quote(path) + " lines=" + Dec(d->buffer.LineCount()));
  return d->number;
}

bool SaveDocument(Document* d) {
  if (d->path.empty()) return false;
  bool ok = WriteFileText(d->path, d->buffer.Text());
  if (ok) d->buffer.SetModified(false);
  Log("host save doc:" + Dec(d->number) + " " + Quote(d->path) + (ok ? " ok" : " failed"));
  return ok;
}

namespace {

// The system's Open or Save As dialog; "" when the user cancels it.
std::string AskForPath(HWND owner, bool save) {
  char path[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
  bool chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return chosen ? path : "";
}

}  // namespace

bool SaveDocumentAs(HWND owner, Document* d) {
  std::string path = AskForPath(owner, true);
  if (path.empty()) return false;
  // Named first, because SaveDocument takes its target from d->path and refuses an empty one.
  NameDocument(d, path);
  return SaveDocument(d);
}

void OpenWithDialog(HWND owner) {
  std::string path = AskForPath(owner, false);
  if (!path.empty()) OpenDocument(path);
}

}  // namespace qzhost
