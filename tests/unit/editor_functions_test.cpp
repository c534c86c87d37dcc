// QZ_ExeCmd, QZ_Type, QZ_GetCursorPos, QZ_GetEditLine and QZ_SetEditLine, called from Lua.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/messages.h"
#include "lualib.h"
#include "tests/unit/script_fixture.h"

namespace qz {
namespace {

using test::kEightLines;
using test::Results;
using Messages = std::vector<unsigned>;

// The eight lines with the caret at line 7, column 3; their editor is the run's.
class EditorFunctions : public test::EightLineDocumentTest {
 protected:
  EditorFunctions() { Reset(); }
  void Reset() {
    buffer().SetText(kEightLines);
    buffer().SetCaret({7, 3});
  }
};

struct CommandCase {
  const char* call;
  sys::WParam command;
  sys::LParam argument;
  const char* result;  // the editor's: 1 for a command it knows
};

TEST_F(EditorFunctions, ExeCmdSendsTheCommandToTheRunsEditor) {
  const CommandCase cases[] = {
      {"QZ_ExeCmd()", 0, 0, "0"},
      {"QZ_ExeCmd(137)", 137, 0, "1"},
      {"QZ_ExeCmd(137, 5)", 137, 5, "1"},
      {"QZ_ExeCmd(137, 5, 9)", 137, 5, "1"},  // a third argument changes nothing
      {"QZ_ExeCmd('137', 2.5)", 137, 2, "1"},
      {"QZ_ExeCmd(nil, -1)", 0, -1, "0"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.call);
    host->calls.clear();
    editor().commands.clear();
    EXPECT_EQ(Call(c.call), (Results{c.result}));
    EXPECT_EQ(host->MessagesSent(), (Messages{EXECUTECMD}));
    EXPECT_EQ(host->calls[0].window, host->EditorWindowOf(document));
    ASSERT_EQ(editor().commands.size(), 1u);
    EXPECT_EQ(editor().commands[0].first, c.command);
    EXPECT_EQ(editor().commands[0].second, c.argument);
  }
  editor().commandResult = 0xFFFFFFFF;
  EXPECT_EQ(Call("QZ_ExeCmd(137)"), (Results{"-1"}));
}

TEST_F(EditorFunctions, GetCursorPosGivesColumnThenLine) {
  buffer().SetSelection({7, 3}, {5, 1});
  EXPECT_EQ(Call("QZ_GetCursorPos(5, 6)"), (Results{"3", "7"}));  // arguments not looked at
  EXPECT_EQ(host->MessagesSent(), (Messages{MDIGETACTIVE, GETSEL}));
}

struct GetLineCase {
  const char* call;
  std::int32_t line;  // the line asked for
};

TEST_F(EditorFunctions, GetEditLineReadsTheCaretLineOrTheOneNamed) {
  const GetLineCase cases[] = {
      {"QZ_GetEditLine()", 7},
      {"QZ_GetEditLine(5)", 5},
      {"QZ_GetEditLine(5, 6)", 5},
      {"QZ_GetEditLine('5')", 5},
      {"QZ_GetEditLine(2.5)", 2},  // nearest even
      {"QZ_GetEditLine(3.5)", 4},
      {"QZ_GetEditLine(4294967297)", 1},  // wraps modulo 2^32
      {"QZ_GetEditLine(nil)", 0},
  };
  for (const GetLineCase& c : cases) {
    SCOPED_TRACE(c.call);
    host->calls.clear();
    EXPECT_EQ(Call(c.call), (Results{"'line " + std::to_string(c.line) + "'"}));
    // GETSEL goes first even when the line is given.
    EXPECT_EQ(host->MessagesSent(), (Messages{MDIGETACTIVE, GETSEL, MDIGETACTIVE, GETLINE}));
    EXPECT_EQ(host->calls[3].window, host->EditorWindowOf(document));
    EXPECT_EQ(static_cast<std::uint32_t>(host->calls[3].wParam), static_cast<std::uint32_t>(c.line));
  }
}

TEST_F(EditorFunctions, GetEditLineOfAFullBufferOrNoLine) {
  buffer().SetText("0\r\n1\r\n" + std::string(kLineBufferSize, 'x'));
  EXPECT_EQ(Call("QZ_GetEditLine(2)"), (Results{"'" + std::string(kLineBufferSize - 1, 'x') + "'"}));
  editor().longLines = qzhost::LongLine::kFillNoZero;  // fills the buffer, no zero left
  EXPECT_EQ(Call("QZ_GetEditLine(2)"), (Results{"'" + std::string(kLineBufferSize, 'x') + "'"}));
  EXPECT_EQ(Call("QZ_GetEditLine(99)"), (Results{"''"}));
  EXPECT_EQ(Call("QZ_GetEditLine(-1)"), (Results{"''"}));
}

TEST_F(EditorFunctions, ALongerLineReadsItsFirstBytesAndReplacesOnlyThose) {
  editor().longLines = qzhost::LongLine::kWhole;  // as an editor may: all 40,000 bytes into the buffer
  const std::string head(kLineBufferSize, 'x'), tail(40000 - kLineBufferSize, 'y');
  buffer().SetText("0\r\n1\r\n" + head + tail);
  EXPECT_EQ(Call("#QZ_GetEditLine(2), QZ_SetEditLine(QZ_GetEditLine(2) .. '!', 2)"),
            (Results{"16384", "1"}));
  EXPECT_EQ(buffer().Line(2), head + "!" + tail);  // the range ends at column 16384
}

// The collector may run a finalizer inside QZ_GetEditLine's own push, and one that reads
// another line must change neither read: once, about 1 read in 150 of line 0 gave line 1,
// and a script that wrote it back lost line 0.
TEST_F(EditorFunctions, AFinalizerThatReadsALineChangesNoOtherRead) {
  lua_pushcfunction(lua, luaopen_base);
  lua_call(lua, 0, 0);
  EXPECT_EQ(Call(R"((function()
      local wrong, finalized = 0, 0
      for i = 1, 20000 do
        local p = newproxy(true)
        getmetatable(p).__gc = function()
          finalized = finalized + 1
          if QZ_GetEditLine(1) ~= 'line 1' then wrong = wrong + 1 end
        end
        local text = QZ_GetEditLine(0)
        if text ~= 'line 0' then wrong = wrong + 1 end
        QZ_SetEditLine(text, 0)
      end
      collectgarbage()
      return finalized, wrong
    end)())"), (Results{"20000", "0"}));
  EXPECT_EQ(buffer().Line(0), "line 0");
}

struct SetLineCase {
  const char* call;
  std::int32_t line;      // the line replaced
  const char* replaced;   // its text afterwards
};

TEST_F(EditorFunctions, SetEditLineReplacesTheCaretLineOrTheOneNamed) {
  const SetLineCase cases[] = {
      {"QZ_SetEditLine('abc')", 7, "abc"},
      {"QZ_SetEditLine()", 7, ""},
      {"QZ_SetEditLine('abc', 5)", 5, "abc"},  // text first, line second
      {"QZ_SetEditLine('abc', 5, 6)", 5, "abc"},
      {"QZ_SetEditLine(5)", 7, "5"},
      {"QZ_SetEditLine('abc', 2.5)", 2, "abc"},
      {"QZ_SetEditLine('abc', 3.5)", 4, "abc"},
      {"QZ_SetEditLine(nil, 1)", 1, ""},
      {"QZ_SetEditLine('a\\0b', 1)", 1, "a"},
  };
  for (const SetLineCase& c : cases) {
    SCOPED_TRACE(c.call);
    Reset();
    host->calls.clear();
    EXPECT_EQ(Call(c.call), (Results{"1"}));
    EXPECT_EQ(host->MessagesSent(), (Messages{MDIGETACTIVE, GETSEL, MDIGETACTIVE, REPLACETEXT}));
    ASSERT_EQ(buffer().LineCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer().Line(i), i == c.line ? c.replaced : "line " + std::to_string(i));
  }
  editor().replaceResult = 0xFFFFFFFF;
  EXPECT_EQ(Call("QZ_SetEditLine('x')"), (Results{"-1"}));
}

TEST_F(EditorFunctions, SetAndGetTakeTheLineInOppositePlaces) {
  EXPECT_EQ(Call("QZ_SetEditLine('new 1', 1), QZ_GetEditLine(1)"), (Results{"1", "'new 1'"}));
}

TEST_F(EditorFunctions, NoActiveDocumentGivesZeroesAndChangesNothing) {
  host->activeChild = 0;
  EXPECT_EQ(Call("QZ_GetCursorPos()"), (Results{"0", "0"}));
  EXPECT_EQ(Call("QZ_GetEditLine(3)"), (Results{"''"}));
  EXPECT_EQ(Call("QZ_SetEditLine('x', 3)"), (Results{"0"}));
  EXPECT_EQ(buffer().Text(), kEightLines);
}

TEST_F(EditorFunctions, LineFunctionsFollowTheActiveDocumentCommandsStay) {
  fake::Window other = host->AddDocument("other 0\r\nother 1");  // now the active one
  EXPECT_EQ(Call("QZ_GetEditLine(1)"), (Results{"'other 1'"}));
  Call("QZ_SetEditLine('changed', 0)");
  EXPECT_EQ(host->EditorOf(other).buffer.Text(), "changed\r\nother 1");
  EXPECT_EQ(buffer().Text(), kEightLines);
  Call("QZ_ExeCmd(137)");
  EXPECT_EQ(host->calls.back().window, host->EditorWindowOf(document));
  EXPECT_TRUE(host->EditorOf(other).commands.empty());
}

struct TypeCase {
  const char* name;
  bool textBefore;  // the clipboard held text before
  const char* before;
};

TEST_F(EditorFunctions, TypePastesTheJoinedTextAndRestoresTheClipboard) {
  const TypeCase cases[] = {
      {"text", true, "saved text"},
      {"the literal <NONE>", true, "<NONE>"},
      {"empty text", true, ""},
      {"no text", false, ""},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    editor().commands.clear();
    host->ClearClipboard();
    if (c.textBefore) host->PutClipboardText(c.before);
    EXPECT_EQ(Call("QZ_Type('a', 'b', 1)"), Results{});
    EXPECT_EQ(buffer().Line(7), "linab1e 7");  // joined with nothing between
    EXPECT_EQ(editor().commands, (std::vector<std::pair<sys::WParam, sys::LParam>>{{PASTE, 0}}));
    EXPECT_EQ(host->ClipboardHasText(), c.textBefore);  // no text stays no text, not "<NONE>"
    EXPECT_EQ(host->ClipboardText(), c.before);
    EXPECT_FALSE(host->clipboard.open);
    EXPECT_EQ(host->LiveBlocksNotOnClipboard(), 0);
  }
}

TEST_F(EditorFunctions, TypeGivesBackEveryFormatOrLeavesAClipboardItCannotCopy) {
  const std::string unicode("\xE5\x65\x2C\x67\0\0", 6);  // no ANSI form, and no CF_TEXT beside it
  const unsigned kUnicodeText = 13, kPrivate = 0xC0F0;
  host->AddClipboardData(kUnicodeText, unicode);
  host->AddClipboardData(kPrivate, "private");
  Call("QZ_Type('typed')");
  EXPECT_EQ(buffer().Line(7), "lintypede 7");
  EXPECT_EQ(host->ClipboardFormats(), (std::vector<unsigned>{kUnicodeText, kPrivate}));
  EXPECT_EQ(host->ClipboardBlock(kUnicodeText), std::vector<char>(unicode.begin(), unicode.end()));
  EXPECT_EQ(host->ClipboardBlock(kPrivate), (std::vector<char>{'p', 'r', 'i', 'v', 'a', 't', 'e'}));
}

TEST_F(EditorFunctions, TypeGoesToTheRunsEditorAndCopesWithAnUnusableClipboard) {
  Call("QZ_Type()");  // the empty text still goes through the clipboard and the paste
  EXPECT_EQ(host->MessagesSent(), (Messages{EXECUTECMD}));
  EXPECT_EQ(host->calls[0].window, host->EditorWindowOf(document));
  EXPECT_EQ(host->clipboard.empties, 2);  // set, then emptied again on the way out
  EXPECT_FALSE(host->ClipboardHasText());
}

// A paste then would type whatever the clipboard holds, the user's text: a plainly wrong edit.
TEST_F(EditorFunctions, TypeSendsNoPasteUnlessTheClipboardHoldsItsText) {
  const std::string noCopy = "QZLua: QZ_Type typed nothing: the clipboard could not be opened or copied, to be given back\n";
  const std::string notSet = "QZLua: QZ_Type typed nothing: its text could not be put on the clipboard\n";
  struct {
    const char* name;
    void (*fail)(fake::Host&);
    const std::string& line;
    bool kept;  // the user's text is on the clipboard afterwards
  } cases[] = {
      {"held open by another window", [](fake::Host& h) { h.clipboard.heldOpenBy = h.main; }, noCopy, true},
      {"no memory to copy it", [](fake::Host& h) { h.failAlloc = true; }, noCopy, true},
      {"no memory for the text", [](fake::Host& h) { h.allocationsUntilFailure = 1; }, notSet, true},
      {"every block refused", [](fake::Host& h) { h.clipboard.refuseData = true; }, notSet, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    host->PutClipboardText("the user's");
    editor().commands.clear();
    host->debugOutput.clear();
    c.fail(*host);
    EXPECT_EQ(Call("QZ_Type('typed')"), Results{});
    EXPECT_TRUE(editor().commands.empty());
    EXPECT_EQ(buffer().Text(), kEightLines);
    EXPECT_EQ(host->debugOutput, std::vector<std::string>{c.line});
    host->clipboard.heldOpenBy = 0;
    host->clipboard.refuseData = false;
    host->failAlloc = false;
    host->allocationsUntilFailure = -1;
    EXPECT_EQ(host->ClipboardHasText() && host->ClipboardText() == "the user's", c.kept);
    EXPECT_EQ(host->LiveBlocksNotOnClipboard(), 0);
  }
}

}  // namespace
}  // namespace qz
