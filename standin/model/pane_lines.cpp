#include "standin/model/pane_lines.h"

namespace qzhost {

void PaneLines::Add(std::string_view line) {
  std::size_t start = pending_.size();
  if (line.size() > kPaneLineLimit) {
    pending_.append(line.substr(0, kPaneLineLimit - (sizeof kPaneCutMark - 1)));
    pending_ += kPaneCutMark;
  } else {
    pending_.append(line);
  }
  pending_ += "\r\n";
  std::size_t added = pending_.size() - start;
  // Over the bound, the oldest half goes at once: a trim moves the whole text, so it is
  // paid for by the many appends since the last one.
  if (size_ + added > kPaneKeep) {
    std::size_t dropPending = 0;
    while (!lengths_.empty() && size_ + added > kPaneKeep / 2) {
      std::size_t length = lengths_.front();
      if (shown_) {
        shown_ -= length;
        dropFront_ += length;
      } else {
        dropPending += length;
      }
      size_ -= length;
      lengths_.pop_front();
    }
    pending_.erase(0, dropPending);
  }
  lengths_.push_back(added);
  size_ += added;
}

PaneLines::Edit PaneLines::TakeEdit() {
  Edit edit{dropFront_, std::move(pending_)};
  pending_.clear();
  dropFront_ = 0;
  shown_ = size_;
  return edit;
}

}  // namespace qzhost
