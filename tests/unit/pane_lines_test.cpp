#include "standin/model/pane_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace qzhost {
namespace {

TEST(PaneLines, ALineIsCutAtTheLimitAndMarked) {
  struct {
    std::size_t length;
    bool cut;
  } cases[] = {{0, false}, {kPaneLineLimit, false}, {kPaneLineLimit + 1, true}, {std::size_t{20} << 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    PaneLines pane;
    PaneLines::Edit edit = pane.Add(std::string(c.length, 'x'));
    std::string shown = c.cut ? std::string(kPaneLineLimit - (sizeof kPaneCutMark - 1), 'x') + kPaneCutMark
                              : std::string(c.length, 'x');
    EXPECT_EQ(edit.append, shown + "\r\n");
    EXPECT_EQ(edit.dropFront, 0u);
  }
}

// Every append costs what it adds, a trim included, once spread over the appends it follows.
TEST(PaneLines, TheTextStaysBoundedAndTrimsAreRare) {
  PaneLines pane;
  std::size_t held = 0, moved = 0;
  const std::string line(1000, 'x');
  const int appends = 10000;
  for (int i = 0; i < appends; ++i) {
    PaneLines::Edit edit = pane.Add(line);
    if (edit.dropFront) moved += held;  // a trim moves what the pane holds
    held = held - edit.dropFront + edit.append.size();
    moved += edit.append.size();
    ASSERT_EQ(held, pane.Size());
    ASSERT_LE(held, kPaneKeep);
  }
  EXPECT_GE(held, kPaneKeep / 2 - line.size());
  EXPECT_LT(moved, std::size_t{4} * appends * (line.size() + 2));
}

}  // namespace
}  // namespace qzhost
