// A place in a document's text: a line and a column, both counted from 0.
#pragma once

namespace qzhost {

struct Position {
  int line = 0;
  int column = 0;
};

inline bool operator==(Position a, Position b) { return a.line == b.line && a.column == b.column; }
inline bool operator!=(Position a, Position b) { return !(a == b); }
inline bool operator<(Position a, Position b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

}  // namespace qzhost
