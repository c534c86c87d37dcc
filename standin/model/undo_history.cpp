#include "standin/model/undo_history.h"

#include <utility>

namespace qzhost {

void UndoHistory::Begin(Selection now) {
  if (depth_++ == 0) open_ = UndoStep{{}, now, now};
}

void UndoHistory::End(Selection now) {
  if (depth_ == 0 || --depth_ > 0) return;
  if (open_.changes.empty()) return;  // a caret move is no step
  open_.after = now;
  done_.push_back(std::move(open_));
  if (done_.size() > kUndoLimit) done_.pop_front();
  undone_.clear();
}

void UndoHistory::EndAll(Selection now) {
  if (depth_ == 0) return;
  depth_ = 1;
  End(now);
}

void UndoHistory::Record(LineChange change) { open_.changes.push_back(std::move(change)); }

const UndoStep* UndoHistory::Undo() {
  if (done_.empty()) return nullptr;
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return &undone_.back();
}

const UndoStep* UndoHistory::Redo() {
  if (undone_.empty()) return nullptr;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return &done_.back();
}

void UndoHistory::Clear() { *this = UndoHistory(); }

}  // namespace qzhost
