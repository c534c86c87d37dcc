// What the output pane holds: each line cut to kPaneLineLimit bytes, and at most
// kPaneKeep bytes in all, the oldest lines going first. An edit control redoes a long line's
// layout in time that grows faster than its length, and moves the whole text on every
// change, so both bounds keep an append's cost to what it adds. Lines are gathered as they
// come and shown in one edit when the pane's window has time: under wine each edit of the
// control costs milliseconds, however little it adds. Pure, so that a native test can
// check it.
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
    std::string append;     // then to add at its end: lines, each ending in CR LF
  };
  // One more line, given without its line break; nothing is shown yet.
  void Add(std::string_view line);
  bool Pending() const { return dropFront_ || !pending_.empty(); }
  // The edit that brings the text the pane shows up to every line added since the last one.
  Edit TakeEdit();
  std::size_t Size() const { return size_; }  // the lines held, shown or pending

 private:
  std::deque<std::size_t> lengths_;  // of each line held, CR LF included
  std::size_t size_ = 0;
  std::size_t shown_ = 0;            // the front of what is held that the pane shows
  std::size_t dropFront_ = 0;        // bytes the pane shows that are no longer held
  std::string pending_;              // the lines held after those, not shown yet
};

}  // namespace qzhost
