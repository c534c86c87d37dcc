/*
 * Scans a text once to rewrite or count its line breaks, CR LF counting as one.
 */
#include "dialogs/dialog_text.h"

#include <algorithm>

namespace qz {

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF as it is
    if (c == '\r' || c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

TextGrid GridOf(std::string_view text) {
  constexpr std::size_t kTab = 8;
  TextGrid grid;
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // A final break opens an empty line: "a\n" has 2 lines.
      ++grid.lines;
      column = 0;
      continue;
    }
    // From column 3 a tab reaches (3 / 8 + 1) * 8 = 8, and from 8 it reaches 16.
    column = c == '\t' ? (column / kTab + 1) * kTab : column + 1;
    grid.columns = std::max(grid.columns, column);
  }
  return grid;
}

}  // namespace qz
