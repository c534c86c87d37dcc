// Texts as our windows show them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz {

// Each line break made CR LF, which an edit box needs to break a line: a lone LF and a
// lone CR too.
std::string WithCrLf(std::string_view text);

// A text's lines and the columns of its widest line, tabs reaching the next multiple of 8:
// its size in a fixed-pitch font.
struct TextGrid {
  std::size_t columns = 0;
  std::size_t lines = 1;
};
TextGrid GridOf(std::string_view text);

}  // namespace qz
