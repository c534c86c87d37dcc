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
// there. It lies in a line block and is valid until the next EditorGetLine, or, while a
// LineInUse lives, until it ends. The empty text, with no GETLINE sent, when there is no
// memory for a block.
std::string_view EditorGetLine(std::int32_t line);

// Keeps the last line read as it is while Lua runs: the collector may run a finalizer that
// reads another line (a push can), and that read then goes to a block of its own.
class LineInUse {
 public:
  LineInUse();
  ~LineInUse();
  LineInUse(const LineInUse&) = delete;
  LineInUse& operator=(const LineInUse&) = delete;
};
std::int32_t EditorReplaceLine(std::int32_t line, const char* text);

}  // namespace qz
