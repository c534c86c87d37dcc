// The clipboard's formats beyond its ANSI text, for the cases that check QZ_Type gives them
// back: Unicode text and registered formats put there before the run, and logged at the end.
#pragma once

#include "standin/base/clipboard.h"
#include "standin/options.h"

namespace qzhost {

bool WantsClipboardFormats(const Options& o);  // --clipboard-unicode or --clipboard-format given
void PutClipboardFormats(const Options& o, const OpenedClipboard& clipboard);
void LogClipboardFormats(const Options& o);    // "clipboard unicode=..." and "clipboard format ..."

}  // namespace qzhost
