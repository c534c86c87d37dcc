// QZ_SendMex, QZ_MsgBox, QZ_SetClipboard and QZ_GetClipboard, called from Lua.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/script_fixture.h"

namespace qz {
namespace {

using namespace std::string_literals;
using test::Results;

// Adds nothing to its base and only gives the suite its name; `host`, `hostContext` and `Call`
// reach the tests through script_fixture.h.
class HostFunctions : public test::ScriptFunctionTest {};

// One script call and the message the fake host must record for it. `message` is also the key
// under which the test files the window's answer.
struct SendCase {
  const char* call;
  unsigned message;
  sys::WParam wParam;
  sys::LParam lParam;
};

TEST_F(HostFunctions, SendMexSendsItsThreeNumbersToTheMainWindow) {
  const SendCase cases[] = {
      {"QZ_SendMex()", 0, 0, 0},
      {"QZ_SendMex(2535)", 2535, 0, 0},
      {"QZ_SendMex(2556, 7, 9)", 2556, 7, 9},
      {"QZ_SendMex(2556, 7, 9, 11, 'x')", 2556, 7, 9},  // extra arguments ignored
      {"QZ_SendMex('2535', '7')", 2535, 7, 0},          // strings of digits
      {"QZ_SendMex(nil, 1, 2)", 0, 1, 2},
      {"QZ_SendMex({}, 2.5, 3.5)", 0, 2, 4},            // nearest even
      {"QZ_SendMex(2524, -1, -2)", 2524, 0xFFFFFFFFu, -2},
  };
  for (const SendCase& c : cases) {
    SCOPED_TRACE(c.call);
    // The rows share one host, so the record is emptied first; the size check and `calls[0]` then
    // speak of this row alone.
    host->calls.clear();
    // Answers filed by earlier rows stay in place, so a 42 coming back does not prove by itself
    // which message was sent; the comparison with `c.message` below does.
    host->mainAnswers[c.message] = 42;
    EXPECT_EQ(Call(c.call), (Results{"42"}));
    ASSERT_EQ(host->calls.size(), 1u);
    const fake::Call& sent = host->calls[0];
    EXPECT_EQ(sent.window, host->main);
    EXPECT_FALSE(sent.posted);
    EXPECT_EQ(sent.message, c.message);
    // A negative number keeps its bits in wParam, -1 arriving as 0xFFFFFFFF, and its sign in
    // lParam, where -2 stays -2.
    EXPECT_EQ(sent.wParam, c.wParam);
    EXPECT_EQ(sent.lParam, c.lParam);
  }
}

// A system message's parameters may be addresses, where a script's number crashes the host:
// only those whose parameters are numbers are sent; from WM_USER up, every one.
TEST_F(HostFunctions, SendMexSendsOnlyTheSystemMessagesOfNumbers) {
  const struct {
    const char* call;
    bool sent;
  } cases[] = {
      {"QZ_SendMex(0)", true},              // WM_NULL
      {"QZ_SendMex(16)", true},             // WM_CLOSE
      {"QZ_SendMex(273, 2001, 0)", true},   // WM_COMMAND, a menu command
      {"QZ_SendMex(0x112, 0xF020)", true},  // WM_SYSCOMMAND, SC_MINIMIZE
      {"QZ_SendMex(0x304)", true},          // WM_UNDO
      {"QZ_SendMex(1024)", true},           // WM_USER
      {"QZ_SendMex(-1)", true},             // 0xFFFFFFFF
      {"QZ_SendMex(12, 0, 16)", false},     // WM_SETTEXT: lParam the text's address
      {"QZ_SendMex(13, 100, 16)", false},   // WM_GETTEXT
      {"QZ_SendMex(1)", false},             // WM_CREATE
      {"QZ_SendMex(0x4A, 0, 16)", false},   // WM_COPYDATA
      {"QZ_SendMex(1023)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    host->calls.clear();
    host->debugOutput.clear();
    // The refused numbers get an answer too: had one of them been sent, the script would see 7, so
    // a 0 shows that the window was not asked.
    for (unsigned m : {0u, 1u, 12u, 13u, 16u, 273u, 0x112u, 0x304u, 0x4Au, 1023u, 1024u, 0xFFFFFFFFu})
      host->mainAnswers[m] = 7;
    EXPECT_EQ(Call(c.call), (Results{c.sent ? "7" : "0"}));
    EXPECT_EQ(host->calls.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(host->debugOutput.size(), c.sent ? 0u : 1u);
  }
  // Reads the line left by the last row, 1023, because the output is emptied at the start of a row
  // and not at its end. A refused row must therefore stay last in the table.
  EXPECT_EQ(host->debugOutput[0],
            "QZLua: QZ_SendMex sent nothing: message 1023 (0x03FF) is a system message that may take an address\n");
}

TEST_F(HostFunctions, SendMexGivesTheResultAsASigned32BitNumber) {
  const std::pair<sys::LResult, const char*> cases[] = {
      {0, "0"}, {5, "5"}, {0xFFFFFFFF, "-1"}, {0x80000000, "-2147483648"}, {0x7FFFFFFF, "2147483647"},
  };
  for (const auto& [answer, seen] : cases) {
    SCOPED_TRACE(seen);
    // The low 32 bits are read as signed: 0x7FFFFFFF is the largest positive result, and one more,
    // 0x80000000, comes out as -2147483648.
    host->mainAnswers[2556] = answer;
    EXPECT_EQ(Call("QZ_SendMex(2556)"), (Results{seen}));
  }
  // Message 2556 still has 0x7FFFFFFF filed from the last row, so a 0 here cannot be the main
  // window's answer.
  hostContext.hwndMain = 0xDEAD;  // a window that is gone: the failed send gives 0
  EXPECT_EQ(Call("QZ_SendMex(2556)"), (Results{"0"}));
}

struct BoxCase {
  const char* call;
  const char* text;     // nullptr: handed over as null
  const char* caption;  // nullptr: null, the system's default title
};

TEST_F(HostFunctions, MsgBoxShowsAnInformationBoxOwnedByTheMainWindow) {
  const BoxCase cases[] = {
      {"QZ_MsgBox()", nullptr, "Lua"},
      {"QZ_MsgBox('Hello')", "Hello", "Lua"},
      {"QZ_MsgBox('Hello', 'Greeting')", "Hello", "Greeting"},
      {"QZ_MsgBox('Hello', 'Greeting', 'more')", "Hello", "Greeting"},
      {"QZ_MsgBox('Hello', '')", "Hello", nullptr},
      {"QZ_MsgBox('Hello', nil)", "Hello", nullptr},
      {"QZ_MsgBox('Hello', {})", "Hello", nullptr},
      {"QZ_MsgBox('', 'Empty')", nullptr, "Empty"},
      {"QZ_MsgBox(12.5, 3)", "12.5", "3"},
      {"QZ_MsgBox('one\\0two', 'cap\\0tion')", "one", "cap"},  // up to the first zero byte
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.call);
    host->boxes.clear();
    EXPECT_EQ(Call(c.call), Results{});  // no results at all
    ASSERT_EQ(host->boxes.size(), 1u);
    const fake::ShownBox& box = host->boxes[0];
    EXPECT_EQ(box.owner, host->main);
    EXPECT_EQ(box.style, 64u);
    // `text` is compared with "" for a null and for an empty string alike, so the flag has to tell
    // them apart: '' as the text is handed over as null. A caption left out becomes "Lua", while
    // nil, '' or a table in its place becomes null.
    EXPECT_EQ(box.hasText, c.text != nullptr);
    EXPECT_EQ(box.text, c.text ? c.text : "");
    EXPECT_EQ(box.hasCaption, c.caption != nullptr);
    EXPECT_EQ(box.caption, c.caption ? c.caption : "");
  }
  EXPECT_TRUE(host->calls.empty());
}

struct JoinCase {
  const char* call;
  // Written with `s` literals, whose length counts zero bytes: "a\0b\0"s has four characters,
  // where a plain literal turned into a string would end at the first zero.
  std::string block;  // the clipboard's whole block
};

TEST_F(HostFunctions, SetClipboardJoinsItsTextsWithCarriageReturnsOnly) {
  const JoinCase cases[] = {
      {"QZ_SetClipboard()", "\0"s},
      {"QZ_SetClipboard('a')", "a\0"s},
      {"QZ_SetClipboard('a', 'b', 'c')", "a\rb\rc\0"s},
      {"QZ_SetClipboard('a', nil, 'c')", "a\r\rc\0"s},
      {"QZ_SetClipboard('', '')", "\r\0"s},
      {"QZ_SetClipboard(1, 2.5)", "1\r2.5\0"s},
      {"QZ_SetClipboard('a\\0b')", "a\0b\0"s},  // every byte is stored
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.call);
    // Texts are joined by one carriage return fewer than there are texts, and nil counts as an
    // empty one: ('a', nil, 'c') gives a, two returns, c and the closing zero.
    Results results = Call(c.call);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0], "0");
    EXPECT_EQ(results[0], std::to_string(host->clipboard.Data(sys::kClipboardText)));  // the block the clipboard took
    std::vector<char> block = host->ClipboardBlock();
    EXPECT_EQ(std::string(block.begin(), block.end()), c.block);
  }
}

TEST_F(HostFunctions, GetClipboardGivesTheTextOrNone) {
  EXPECT_EQ(Call("QZ_GetClipboard()"), (Results{"'<NONE>'"}));
  Call("QZ_SetClipboard('first', 'second')");
  EXPECT_EQ(Call("QZ_GetClipboard(1, 2)"), (Results{"'first\rsecond'"}));  // arguments ignored
  // Empty text is still text: the clipboard then holds a block of one zero byte, which reads back
  // as '' and not as <NONE>.
  Call("QZ_SetClipboard('')");
  EXPECT_EQ(Call("QZ_GetClipboard()"), (Results{"''"}));
  Call("QZ_SetClipboard('a\\0b')");
  EXPECT_EQ(Call("QZ_GetClipboard()"), (Results{"'a'"}));
}

TEST_F(HostFunctions, ClipboardHeldOpenByAnotherWindow) {
  host->clipboard.heldOpenBy = host->main;
  EXPECT_EQ(Call("QZ_GetClipboard()"), (Results{"'<NONE>'"}));  // no text
  EXPECT_EQ(Call("QZ_SetClipboard('new')"), (Results{"0"}));
  EXPECT_FALSE(host->ClipboardHasText());

  host->PutClipboardText("old");
  EXPECT_EQ(Call("QZ_GetClipboard()"), (Results{"''"}));  // text it cannot read
  EXPECT_EQ(Call("QZ_SetClipboard('new')"), (Results{"0"}));
  EXPECT_EQ(host->ClipboardText(), "old");
  // The clipboard owns a block only once it has accepted it, so the refused calls above must leave
  // none of their own behind.
  EXPECT_EQ(host->LiveBlocksNotOnClipboard(), 0);
}

}  // namespace
}  // namespace qz
