#include "script/functions/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fake/fake_host.h"
#include "tests/unit/clipboard_fixture.h"

namespace qz {
namespace {

using namespace std::string_literals;

using test::Bytes;
using test::ExpectTidy;

// Gives each of its tests a new host. The table tests use suite names of their own because they
// build a host per row, and GoogleTest does not allow TEST and TEST_F to share a suite name.
class Clipboard : public ::testing::Test {
 protected:
  fake::HostGuard host;
};

TEST_F(Clipboard, SetPutsAllBytesAndAZeroInAShareableBlock) {
  host->PutClipboardText("old");
  sys::GlobalHandle taken = SetClipboardText("a\0b"s);
  EXPECT_NE(taken, 0u);
  EXPECT_EQ(taken, host->clipboard.Data(sys::kClipboardText));
  EXPECT_EQ(host->memory[taken].flags, 8194u);
  // The text is three bytes with a zero inside, so the block must hold four; measuring it as a C
  // string would have stored just "a" and its zero.
  EXPECT_EQ(host->ClipboardBlock(), Bytes("a\0b\0"s));  // exactly length + 1
  EXPECT_EQ(host->clipboard.openedWith, 0u);            // no owner window
  EXPECT_EQ(host->clipboard.empties, 1);
  ExpectTidy(*host);
}

TEST_F(Clipboard, SetOfTheEmptyTextIsOneZeroByte) {
  EXPECT_NE(SetClipboardText(""), 0u);
  EXPECT_EQ(host->ClipboardBlock(), Bytes("\0"s));
  // Empty text is still text: it reads back as "" and not as "<NONE>".
  EXPECT_EQ(GetClipboardText(), "");
}

struct SetFailure {
  const char* name;
  void (*arrange)(fake::Host&);
  bool keepsOldText;  // false: the clipboard was emptied
};

TEST(ClipboardFailures, SetThatFailsGivesZeroAndLeaksNothing) {
  // The rows show the order the code must keep: the block is allocated and filled before the
  // clipboard is emptied, so those failures leave "old" in place. A refusal comes after the
  // emptying, when the old text is already gone.
  const SetFailure cases[] = {
      {"held open by another window", [](fake::Host& h) { h.clipboard.heldOpenBy = h.main; }, true},
      {"block cannot be allocated", [](fake::Host& h) { h.failAlloc = true; }, true},
      {"block cannot be locked", [](fake::Host& h) { h.failLock = true; }, true},
      {"clipboard refuses the block", [](fake::Host& h) { h.clipboard.refuseData = true; }, false},
  };
  for (const SetFailure& c : cases) {
    SCOPED_TRACE(c.name);
    fake::HostGuard host;
    host->PutClipboardText("old");
    c.arrange(*host);
    EXPECT_EQ(SetClipboardText("new"), 0u);
    EXPECT_EQ(host->ClipboardHasText(), c.keepsOldText);
    if (c.keepsOldText) {
      EXPECT_EQ(host->ClipboardText(), "old");
    }
    ExpectTidy(*host);
  }
}

struct GetCase {
  const char* name;
  void (*arrange)(fake::Host&);
  // The optional tells missing text from empty text. The plain string cannot tell missing text
  // from a clipboard that really holds "<NONE>", as the third row shows.
  std::optional<std::string> read;  // ReadClipboardText
  std::string text;                 // GetClipboardText
};

TEST(ClipboardCases, GetGivesTheTextUpToItsZeroOrNone) {
  const GetCase cases[] = {
      {"no text", [](fake::Host&) {}, std::nullopt, "<NONE>"},
      {"text", [](fake::Host& h) { h.PutClipboardText("abc"); }, "abc", "abc"},
      {"the literal <NONE>", [](fake::Host& h) { h.PutClipboardText("<NONE>"); }, "<NONE>", "<NONE>"},
      {"empty text", [](fake::Host& h) { h.PutClipboardText(""); }, "", ""},
      {"a zero byte inside", [](fake::Host& h) { h.PutClipboardText("ab\0cd"s); }, "ab", "ab"},
      {"a block without a zero",
       [](fake::Host& h) {
         h.PutClipboardText("abc");
         // Dropping the ending zero leaves a block of exactly three bytes, so the reader has to
         // stop at the block's size and not search on for a zero.
         h.memory[h.clipboard.Data(sys::kClipboardText)].bytes.pop_back();
       },
       "abc", "abc"},
      {"text, held open elsewhere",
       [](fake::Host& h) {
         // Whether text exists can be asked without opening the clipboard, but reading it cannot.
         // Text that is there but out of reach therefore reads as "", while no text stays "<NONE>"
         // even when another window holds the clipboard.
         h.PutClipboardText("abc");
         h.clipboard.heldOpenBy = h.main;
       },
       "", ""},
      {"no text, held open elsewhere", [](fake::Host& h) { h.clipboard.heldOpenBy = h.main; },
       std::nullopt, "<NONE>"},
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake::HostGuard host;
    c.arrange(*host);
    EXPECT_EQ(ReadClipboardText(), c.read);
    EXPECT_EQ(GetClipboardText(), c.text);
    ExpectTidy(*host);
  }
}

TEST_F(Clipboard, GetWithoutTextDoesNotOpenTheClipboard) {
  EXPECT_EQ(GetClipboardText(), "<NONE>");
  EXPECT_EQ(host->clipboard.opens, 0);
}

}  // namespace
}  // namespace qz
