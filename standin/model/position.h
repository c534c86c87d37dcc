// A place in a document's text: a line and a column, both counted from 0.
#pragma once

namespace qzhost {

struct Position {
  int line = 0;
  int column = 0;
};

}  // namespace qzhost
