// A document's undo history: each step is the lines it changed and the caret and anchor
// before and after it, so that a step costs what it changed, not the whole text.
//
// Steps nest: every edit opens and closes one, and BEGINUNDO and ENDUNDO around many edits
// make the outermost the only one. Pure, as the text model it serves.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "standin/model/position.h"

namespace qzhost {

struct Selection {
  Position caret;
  Position anchor;
};

// Lines [line, line + removed.size()) became `inserted`.
struct LineChange {
  int line = 0;
  std::vector<std::string> removed;
  std::vector<std::string> inserted;
};

struct UndoStep {
  std::vector<LineChange> changes;  // in the order they were made
  Selection before, after;
};

// The oldest steps are forgotten past this many, as an editor bounds its memory for them.
constexpr std::size_t kUndoLimit = 100;

class UndoHistory {
 public:
  void Begin(Selection now);
  // Closes the outermost step; one that changed nothing is dropped. An End without its
  // Begin does nothing.
  void End(Selection now);
  // Closes every open step at once, as an undo in the middle of a group does.
  void EndAll(Selection now);
  bool IsOpen() const { return depth_ > 0; }
  void Record(LineChange change);  // into the open step

  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // The step to take back (or to make again), moved to the other list; nullptr when none.
  const UndoStep* Undo();
  const UndoStep* Redo();
  void Clear();

 private:
  int depth_ = 0;
  UndoStep open_;
  std::deque<UndoStep> done_;
  std::vector<UndoStep> undone_;
};

}  // namespace qzhost
