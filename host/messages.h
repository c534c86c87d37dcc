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

constexpr unsigned PASTE = 140;           // editor command: paste the clipboard at the caret

constexpr int kEditorControlId = 1026;           // the editor's child id in a document window
constexpr std::size_t kLineBufferSize = 16384;   // bytes for one GETLINE, the zero included
constexpr std::int32_t kLineEndColumn = 16384;   // a column past the end of any line we read

}  // namespace qz
