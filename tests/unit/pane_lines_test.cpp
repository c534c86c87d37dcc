#include "standin/model/pane_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace qzhost {
namespace {

// The pane's text, as its edit control holds it.
struct ShownText {
  std::string text;
  std::size_t moved = 0;  // bytes the control moved or copied
  void Apply(const PaneLines::Edit& edit) {
    ASSERT_LE(edit.dropFront, text.size());
    if (edit.dropFront) moved += text.size();  // a trim moves what the pane holds
    text.erase(0, edit.dropFront);
    text += edit.append;
    moved += edit.append.size();
  }
};

TEST(PaneLines, ALineIsCutAtTheLimitAndMarked) {
  struct {
    std::size_t length;
    bool cut;
  } cases[] = {{0, false}, {kPaneLineLimit, false}, {kPaneLineLimit + 1, true}, {std::size_t{20} << 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    PaneLines pane;
    pane.Add(std::string(c.length, 'x'));
    PaneLines::Edit edit = pane.TakeEdit();
    std::string shown = c.cut ? std::string(kPaneLineLimit - (sizeof kPaneCutMark - 1), 'x') + kPaneCutMark
                              : std::string(c.length, 'x');
    EXPECT_EQ(edit.append, shown + "\r\n");
    EXPECT_EQ(edit.dropFront, 0u);
    EXPECT_FALSE(pane.Pending());
  }
}

// Shown one at a time or gathered in batches of any size, with trims falling among the shown
// lines, the pending ones or both: the pane shows exactly the newest lines held, whole, within
// the bound, and every line costs what it adds, a trim included once spread over the lines
// it follows.
TEST(PaneLines, BatchesShowTheNewestLinesWithinTheBound) {
  const std::string filler(990, 'x');
  const int lines = 10000;
  for (int batch : {1, 7, 523, 2000, lines}) {
    SCOPED_TRACE(batch);
    PaneLines pane;
    ShownText shown;
    std::string all;
    for (int i = 0; i < lines; ++i) {
      std::string line = "line " + std::to_string(i) + " " + filler;
      pane.Add(line);
      all += line + "\r\n";
      if ((i + 1) % batch == 0 || i + 1 == lines) {
        ASSERT_TRUE(pane.Pending());
        shown.Apply(pane.TakeEdit());
        ASSERT_EQ(shown.text.size(), pane.Size());
        ASSERT_LE(shown.text.size(), kPaneKeep);
        ASSERT_EQ(shown.text, all.substr(all.size() - shown.text.size()));
        ASSERT_EQ(shown.text.rfind("line ", 0), 0u);
      }
    }
    EXPECT_GE(shown.text.size(), kPaneKeep / 2 - filler.size());
    EXPECT_LT(shown.moved, std::size_t{4} * all.size());
  }
}

}  // namespace
}  // namespace qzhost
