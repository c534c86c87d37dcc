// The window messages the plug-in sends to the host and its editor control.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qz {

constexpr unsigned UNLOADPLUGIN = 2524;   // to the main window, posted: unload the plug-in
constexpr unsigned MDIGETACTIVE = 0x0229; // to the MDI client: the active child (WM_MDIGETACTIVE)
constexpr unsigned EXECUTECMD = 3724;     // to an editor: run command wParam with argument lParam
constexpr unsigned GETSEL = 3444;         // to an editor: fill the EditRange at lParam
constexpr unsigned GETLINE = 3394;        // to an editor: copy line wParam into the buffer at lParam
constexpr unsigned REPLACETEXT = 3364;    // to an editor: replace range wParam with text lParam
constexpr unsigned SETSEL = 3454;         // to an editor: select the EditRange at lParam; wParam 1 scrolls
constexpr unsigned GETLINECOUNT = 3389;   // to an editor: the number of lines
constexpr unsigned GETLINELENGTH = 3404;  // to an editor: the length of line wParam

constexpr unsigned PASTE = 140;           // editor command: paste the clipboard at the caret
constexpr unsigned BEGINUNDO = 225;       // editor command: the edits up to ENDUNDO are one undo step
constexpr unsigned ENDUNDO = 226;         // editor command: closes BEGINUNDO's step; they nest

// A message by its name, for the lists of those that a script may send.
struct NamedMessage {
  const char* name;
  unsigned number;
};

inline bool IsListed(const NamedMessage* list, std::size_t count, unsigned number) {
  for (std::size_t i = 0; i < count; ++i)
    if (list[i].number == number) return true;
  return false;
}

constexpr int kEditorControlId = 1026;           // the editor's child id in a document window
constexpr std::size_t kLineBufferSize = 16384;   // bytes for one GETLINE, the zero included
constexpr std::int32_t kLineEndColumn = 16384;   // a column past the end of any line we read

}  // namespace qz
