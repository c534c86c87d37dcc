// Access to the editor of the host's active document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system.h"

namespace qz {

struct Caret {
  std::int32_t line = 0;
  std::int32_t column = 0;
};

sys::Window GetActiveMdiChild();
sys::Window GetActiveEditor();  // 0 when no document is active

Caret EditorGetSel();
// The line's text, at most kLineBufferSize bytes: all of them when the editor left no zero
// there. It lies in the one line block and is valid until the next EditorGetLine.
std::string_view EditorGetLine(std::int32_t line);
std::int32_t EditorReplaceLine(std::int32_t line, const char* text);

}  // namespace qz
