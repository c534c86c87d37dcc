#include "host/editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/edit_range.h"
#include "host/line_blocks.h"
#include "host/messages.h"
#include "tests/fake/fake_host.h"

namespace qz {
namespace {

class EditorAccess : public ::testing::Test {
 protected:
  std::string Line(std::int32_t line) { return std::string(EditorGetLine(line)); }

  fake::HostGuard host;
};

TEST_F(EditorAccess, NoActiveDocumentGivesZeroesAndChangesNothing) {
  EXPECT_EQ(GetActiveEditor(), 0u);
  Caret caret = EditorGetSel();
  EXPECT_EQ(caret.line, 0);
  EXPECT_EQ(caret.column, 0);
  EXPECT_EQ(Line(0), "");
  EXPECT_EQ(EditorReplaceLine(0, "x"), 0);
}

TEST_F(EditorAccess, EachOperationLooksTheEditorUpAgain) {
  fake::Window first = host->AddDocument("first");
  fake::Window second = host->AddDocument("second");
  host->activeChild = first;
  EXPECT_EQ(Line(0), "first");
  host->activeChild = second;
  EXPECT_EQ(Line(0), "second");
  EXPECT_EQ(host->MessagesSent(), (std::vector<unsigned>{MDIGETACTIVE, GETLINE, MDIGETACTIVE, GETLINE}));
  EXPECT_EQ(host->calls[3].window, host->EditorWindowOf(second));
}

TEST_F(EditorAccess, GetSelGivesTheRangeStart) {
  fake::Window document = host->AddDocument("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nline 7\r\n8\r\n9");
  host->EditorOf(document).buffer.SetSelection({7, 3}, {9, 1});
  Caret caret = EditorGetSel();
  EXPECT_EQ(caret.line, 7);
  EXPECT_EQ(caret.column, 3);
  EXPECT_EQ(host->calls.back().message, GETSEL);
  EXPECT_EQ(host->calls.back().wParam, 0u);
}

TEST_F(EditorAccess, GetLineReadsAFullBufferAndNothingBeyond) {
  struct {
    qzhost::LongLine longLines;
    std::size_t read;  // of the line of kLineBufferSize bytes
  } cases[] = {
      {qzhost::LongLine::kCut, kLineBufferSize - 1},
      {qzhost::LongLine::kFillNoZero, kLineBufferSize},  // no zero in the buffer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    fake::Window document = host->AddDocument(std::string(kLineBufferSize, 'x') + "\r\n" +
                                              std::string(100, 'y') + "\r\n");
    host->EditorOf(document).longLines = c.longLines;
    EXPECT_EQ(Line(0), std::string(c.read, 'x'));
    EXPECT_EQ(Line(1), std::string(100, 'y'));  // buffer zero-filled again
    EXPECT_EQ(Line(2), "");
    EXPECT_EQ(Line(3), "");  // a line the editor does not write
    EXPECT_EQ(Line(-1), "");
  }
}

// Such a copy runs into the room behind the read bytes, where it harms nothing; the pages
// it touched are given back.
TEST_F(EditorAccess, GetLineOfAnEditorThatCopiesALongLineWholeReadsItsStart) {
  fake::Window document = host->AddDocument();
  fake::Editor& editor = host->EditorOf(document);
  editor.longLines = qzhost::LongLine::kWhole;
  const std::size_t longest = kLineBufferSize + kLongLineRoom - 1;  // and its zero
  for (std::size_t length : {kLineBufferSize, std::size_t{40000}, std::size_t{3} << 20, longest}) {
    SCOPED_TRACE(length);
    std::string line(kLineBufferSize, 'x');
    line.resize(length, 'y');
    editor.buffer.SetText(line + "\r\nshort");
    int decommits = host->pageDecommits;
    EXPECT_EQ(Line(0), std::string(kLineBufferSize, 'x'));
    EXPECT_EQ(host->pageDecommits, decommits + (length > kLineBufferSize ? 1 : 0));
    EXPECT_EQ(Line(2), "");  // zero-filled again: no line gives nothing of the long one
    EXPECT_EQ(Line(1), "short");
  }
  editor.buffer.SetText("ab" + std::string(1, '\0') + std::string(3 << 20, 'y'));  // a zero in what we read
  int decommits = host->pageDecommits;
  EXPECT_EQ(Line(0), "ab");
  EXPECT_EQ(host->pageDecommits, decommits + 1);
}

// A still longer copy faults on the reserved pages behind the room: the host ends, but
// nothing is written over.
TEST_F(EditorAccess, GetLineOfALineLongerThanTheRoomFaultsAtOnce) {
  fake::Window document = host->AddDocument();
  fake::Editor& editor = host->EditorOf(document);
  editor.longLines = qzhost::LongLine::kWhole;
  editor.buffer.SetText(std::string(kLineBufferSize + kLongLineRoom, 'x'));
  EXPECT_DEATH(Line(0), "");
}

TEST_F(EditorAccess, ReadsWhileALineIsInUseGoToABlockOfTheirOwn) {
  host->AddDocument("zero\r\none\r\ntwo");
  std::string_view first = EditorGetLine(0);
  {
    LineInUse kept;
    EXPECT_EQ(EditorGetLine(1), "one");
    {
      LineInUse keptToo;
      EXPECT_EQ(EditorGetLine(2), "two");
    }
    EXPECT_EQ(first, "zero");
  }
  EXPECT_EQ(EditorGetLine(2), "two");
}

// Room behind the buffer that could not be committed again is never written into.
TEST_F(EditorAccess, ABlockWhoseRoomCannotBeGivenBackIsReplaced) {
  fake::Window document = host->AddDocument();
  fake::Editor& editor = host->EditorOf(document);
  editor.longLines = qzhost::LongLine::kWhole;
  editor.buffer.SetText(std::string(40000, 'x') + "\r\nshort");
  EXPECT_EQ(Line(1), "short");
  std::size_t regions = fake::LivePageRegions();
  host->failCommitPages = true;
  EXPECT_EQ(Line(0), std::string(kLineBufferSize, 'x'));
  host->failCommitPages = false;
  int decommits = host->pageDecommits;
  EXPECT_EQ(Line(0), std::string(kLineBufferSize, 'x'));  // a copy into a new block: no fault
  EXPECT_EQ(host->pageDecommits, decommits + 1);
  EXPECT_EQ(fake::LivePageRegions(), regions);  // the old one released
}

TEST_F(EditorAccess, GetLineWithNoRoomForABlockGivesTheEmptyTextAndSendsNothing) {
  host->AddDocument("zero");
  ReleaseLineBlocks();
  host->failReservePages = true;
  host->calls.clear();
  EXPECT_EQ(EditorGetLine(0), "");
  EXPECT_TRUE(host->CallsTo(host->EditorWindowOf(host->activeChild)).empty());
  host->failReservePages = false;
  EXPECT_EQ(EditorGetLine(0), "zero");
  ReleaseLineBlocks();
  EXPECT_EQ(fake::LivePageRegions(), 0u);
}

TEST_F(EditorAccess, ReplaceLineSendsTheWholeLineRange) {
  fake::Window document = host->AddDocument("zero\r\none\r\ntwo");
  EditRange sent;
  std::string text;
  fake::Window editor = host->EditorWindowOf(document);
  host->RemoveWindow(editor);  // listen in on what the editor receives
  host->AddWindow(
      [&](fake::Window, unsigned message, fake::WParam wParam, fake::LParam lParam) -> fake::LResult {
        if (message != REPLACETEXT) return 0;
        std::memcpy(&sent, reinterpret_cast<const void*>(wParam), sizeof sent);
        text = reinterpret_cast<const char*>(lParam);
        return 0xFFFFFFFF;
      },
      document, kEditorControlId);
  EXPECT_EQ(EditorReplaceLine(1, ""), -1);
  EXPECT_EQ(sent.startLine, 1);
  EXPECT_EQ(sent.startColumn, 0);
  EXPECT_EQ(sent.endLine, 1);
  EXPECT_EQ(sent.endColumn, 16384);
  EXPECT_EQ(sent.reserved, 0);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace qz
