#include "standin/model/pane_lines.h"

namespace qzhost {

PaneLines::Edit PaneLines::Add(std::string_view line) {
  Edit edit{0, std::string()};
  if (line.size() > kPaneLineLimit) {
    edit.append.assign(line.substr(0, kPaneLineLimit - (sizeof kPaneCutMark - 1)));
    edit.append += kPaneCutMark;
  } else {
    edit.append.assign(line);
  }
  edit.append += "\r\n";
  // Over the bound, the oldest half goes at once: a trim moves the whole text, so it is
  // paid for by the many appends since the last one.
  if (size_ + edit.append.size() > kPaneKeep) {
    while (!lengths_.empty() && size_ + edit.append.size() > kPaneKeep / 2) {
      edit.dropFront += lengths_.front();
      size_ -= lengths_.front();
      lengths_.pop_front();
    }
  }
  lengths_.push_back(edit.append.size());
  size_ += edit.append.size();
  return edit;
}

}  // namespace qzhost
