// What the clipboard holds, copied so that QZ_Type can give it all back after its paste.
#pragma once

#include <vector>

#include "platform/system.h"

namespace qz {

// True for the formats whose data is a global memory block, which a copy keeps: texts,
// DIBs, file lists, sounds, and the registered ones (HTML, RTF, ...). GDI objects,
// metafiles and private or owner-drawn handles cannot be copied safely.
bool IsMemoryFormat(unsigned format);

class ClipboardSnapshot {
 public:
  ClipboardSnapshot() = default;
  ~ClipboardSnapshot();  // frees the copies not handed back
  ClipboardSnapshot(const ClipboardSnapshot&) = delete;
  ClipboardSnapshot& operator=(const ClipboardSnapshot&) = delete;

  // Copies the data of every memory format, in the clipboard's order. False, keeping
  // nothing, when the clipboard cannot be opened or a copy cannot be made: then the
  // caller must leave the clipboard alone, or the user's data would be lost.
  bool Take();
  // Empties the clipboard and hands every copy back, in the order taken. The copies exist
  // already, so nothing can fail for lack of memory once the clipboard is emptied.
  // False when the clipboard cannot be opened.
  bool Restore();

 private:
  struct Copy {
    unsigned format;
    sys::GlobalHandle block;  // 0 once the clipboard took it
  };
  void FreeCopies();
  std::vector<Copy> copies_;
};

}  // namespace qz
