#include "script/functions/clipboard_snapshot.h"

#include <algorithm>
#include <iterator>

#include "script/functions/clipboard_session.h"

namespace qz {
namespace {

// CF_TEXT, CF_SYLK, CF_DIF, CF_TIFF, CF_OEMTEXT, CF_DIB, CF_PENDATA, CF_RIFF, CF_WAVE,
// CF_UNICODETEXT, CF_HDROP, CF_LOCALE, CF_DIBV5 and CF_DSPTEXT.
constexpr unsigned kStandardMemoryFormats[] = {1, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 0x81};
constexpr unsigned kFirstRegisteredFormat = 0xC000;

}  // namespace

bool IsMemoryFormat(unsigned format) {
  if (format >= kFirstRegisteredFormat && format <= 0xFFFF) return true;
  return std::find(std::begin(kStandardMemoryFormats), std::end(kStandardMemoryFormats), format) !=
         std::end(kStandardMemoryFormats);
}

ClipboardSnapshot::~ClipboardSnapshot() { FreeCopies(); }

void ClipboardSnapshot::FreeCopies() {
  for (const Copy& c : copies_) {
    if (c.block) sys::GlobalFree(c.block);
  }
  copies_.clear();
}

bool ClipboardSnapshot::Take() {
  FreeCopies();
  ClipboardSession session;
  if (!session.open()) return false;
  for (unsigned format = sys::EnumClipboardFormats(0); format;
       format = sys::EnumClipboardFormats(format)) {
    // A bitmap is dropped, but the DIB that the system lists beside it is kept.
    if (!IsMemoryFormat(format)) continue;
    sys::GlobalHandle data = sys::GetClipboardData(format);
    std::size_t size = data ? sys::GlobalSize(data) : 0;
    if (size == 0) continue;  // nothing rendered, or no memory block after all
    LockedBlock source(data);
    copies_.push_back(Copy{format, 0});
    if (source.bytes()) copies_.back().block = NewBlockWith(source.bytes(), size);
    if (!copies_.back().block) {
      FreeCopies();
      return false;
    }
  }
  return true;
}

bool ClipboardSnapshot::Restore() {
  ClipboardSession session;
  if (!session.open()) return false;
  sys::EmptyClipboard();
  for (Copy& c : copies_) {
    if (sys::SetClipboardData(c.format, c.block)) c.block = 0;  // the clipboard's now
  }
  return true;
}

}  // namespace qz
