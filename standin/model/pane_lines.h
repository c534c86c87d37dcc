// What the output pane holds: each line cut to kPaneLineLimit bytes, and at most
// kPaneKeep bytes in all, the oldest lines going first. An edit control redoes a long line's
// layout in time that grows faster than its length, and moves the whole text on every
// change, so both bounds keep an append's cost to what it adds. Pure, so that a native
// test can check it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace qzhost {

constexpr std::size_t kPaneLineLimit = 4096;
constexpr std::size_t kPaneKeep = std::size_t{1} << 20;
constexpr char kPaneCutMark[] = " [cut]";

class PaneLines {
 public:
  struct Edit {
    std::size_t dropFront;  // bytes to remove from the text's start first
    std::string append;     // then to add at its end: the line and CR LF
  };
  // The edit that shows one more line, given without its line break.
  Edit Add(std::string_view line);
  std::size_t Size() const { return size_; }

 private:
  std::deque<std::size_t> lengths_;  // of each line held, CR LF included
  std::size_t size_ = 0;
};

}  // namespace qzhost
