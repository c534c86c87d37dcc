// Access to the editor of the host's active document.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system.h"

namespace qz {

struct Caret {
  std::int32_t line = 0;
  std::int32_t column = 0;
};

sys::Window GetActiveMdiChild();
sys::Window GetActiveEditor();  // 0 when no document is active

Caret EditorGetSel();
// Reads a line into a caller's buffer of kLineBufferSize bytes; gives the text's length,
// all of the buffer when the editor filled it without a zero.
std::size_t EditorGetLine(std::int32_t line, char* buffer);
std::int32_t EditorReplaceLine(std::int32_t line, const char* text);

}  // namespace qz
