// Every sample script under examples/, run as a chosen script is run, against a
// document of the fake host; the document and the clipboard are checked afterwards.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plugin/runner.h"
#include "tests/fake/fake_host.h"

namespace qz {
namespace {

// The trailing slash lets a row's bare file name be appended directly; the same string is the
// folder that EveryScriptHasACase lists.
const std::string kExamples = std::string(QZLUA_SOURCE_DIR) + "/examples/";

// One row of kCases. Several rows may name the same file, as the three for toggle_comments.lua do,
// since each row runs against its own host.
struct ExampleCase {
  const char* file;
  const char* text;  // the document before
  // Counted from zero, the caret first and the other end of the selection second; equal pairs
  // select nothing. The caret may be at either end: 0,9 and 0,4 in "say hello" select "hello" with
  // the caret after it.
  std::int32_t caretLine, caretColumn, endLine, endColumn;
  const char* clipboardBefore;  // nullptr: no text
  const char* textAfter;
  const char* clipboardAfter;   // nullptr: no text
  const char* box;              // the text of the box it shows, nullptr for none
};

// Some rows pin an edge of the job: a selection that ends at column 0 leaves that line out
// (toggle_comments.lua from 2,0 to 0,0 spares "c"), one uncommented line among those touched makes
// toggling comment them all, and swap_lines.lua on the last line changes nothing.
const ExampleCase kCases[] = {
    {"comment_line.lua", "int a;\r\nint b;", 1, 2, 1, 2, nullptr,
     "int a;\r\n// int b;", nullptr, nullptr},
    {"duplicate_line.lua", "one\r\ntwo\r\nthree", 1, 1, 1, 1, nullptr,
     "one\r\ntwo\r\ntwo\r\nthree", nullptr, nullptr},
    {"type_snippet.lua", "void f() {\r\n\r\n}", 1, 0, 1, 0, "kept",
     "void f() {\r\nfor (int i = 0; i < count; ++i) {\r\n}\r\n}", "kept", nullptr},
    {"copy_line.lua", "first\r\nsecond", 0, 3, 0, 3, "old", "first\r\nsecond", "first", nullptr},
    {"upper_case_selection.lua", "int main() {\r\n  return 0;\r\n}", 0, 4, 1, 8, nullptr,
     "int MAIN() {\r\n  RETURN 0;\r\n}", nullptr, nullptr},
    {"caret_position.lua", "alpha\r\nbeta", 1, 2, 1, 2, nullptr, "alpha\r\nbeta", nullptr,
     "Line 1, column 2:\r\nbeta"},
    {"trim_trailing_blanks.lua", "int a;  \r\n\t\r\n  keep\t \r\n", 1, 1, 1, 1, nullptr,
     "int a;\r\n\r\n  keep\r\n", nullptr, nullptr},
    {"sort_lines.lua", "pear\r\nApple\r\n\r\napple\r\n", 0, 0, 0, 0, nullptr,
     "\r\nApple\r\napple\r\npear\r\n", nullptr, nullptr},
    {"squeeze_blanks.lua", "a\r\n \t x   y\tz  \r\nb", 1, 0, 1, 0, nullptr, "a\r\nx y z\r\nb", nullptr, nullptr},
    {"title_case_line.lua", "the QZ host's lines\r\nkeep", 0, 3, 0, 3, nullptr, "The Qz Host's Lines\r\nkeep",
     nullptr, nullptr},
    {"insert_date.lua", "Due: .", 0, 5, 0, 5, nullptr, "Due: {today}.", nullptr, nullptr},
    {"number_lines.lua", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj", 0, 0, 0, 0, nullptr,
     " 1: a\r\n 2: b\r\n 3: c\r\n 4: d\r\n 5: e\r\n 6: f\r\n 7: g\r\n 8: h\r\n 9: i\r\n10: j",
     nullptr, nullptr},
    {"quote_selection.lua", "say hello\r\nworld", 0, 9, 0, 4, "kept", "say \"hello\"\r\nworld", "kept", nullptr},
    {"quote_selection.lua", "one\r\ntwo", 1, 1, 0, 2, nullptr, "on\"e\r\nt\"wo", nullptr, nullptr},
    {"toggle_comments.lua", "a\r\n  b\r\nc", 2, 0, 0, 0, nullptr, "// a\r\n//   b\r\nc", nullptr, nullptr},
    {"toggle_comments.lua", "// a\r\n  //b\r\nc", 1, 1, 0, 3, nullptr, "a\r\n  b\r\nc", nullptr, nullptr},
    {"toggle_comments.lua", "// a\r\nb", 1, 1, 0, 3, nullptr, "// // a\r\n// b", nullptr, nullptr},
    {"swap_lines.lua", "one\r\ntwo\r\nthree", 0, 2, 0, 2, nullptr, "two\r\none\r\nthree", nullptr, nullptr},
    {"swap_lines.lua", "one\r\ntwo", 1, 1, 1, 1, nullptr, "one\r\ntwo", nullptr, nullptr},
};

// "{today}" stands for the date as 2024-05-31.
std::string WithToday(std::string text) {
  // Only the first mark is replaced. A text without one comes back unchanged, so the test can pass
  // every expected text through here.
  std::size_t at = text.find("{today}");
  if (at == std::string::npos) return text;
  char today[16];
  std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
  // 7 is the length of the mark. In "Due: {today}." it is found at 5, which gives "Due:
  // 2024-05-31." on that day.
  return text.replace(at, 7, today);
}

TEST(Examples, EachScriptDoesItsJob) {
  for (const ExampleCase& c : kCases) {
    SCOPED_TRACE(c.file);
    // Made anew for each row, so that the clipboard, the boxes and the documents of one row can't
    // satisfy or spoil the checks of the next.
    fake::HostGuard host;
    fake::Window document = host->AddDocument(c.text);
    // Held by reference, so the checks after the run see the script's edits and not the text as it
    // was added.
    qzhost::TextBuffer& editor = host->EditorOf(document).buffer;
    editor.SetSelection({c.caretLine, c.caretColumn}, {c.endLine, c.endColumn});
    if (c.clipboardBefore) host->PutClipboardText(c.clipboardBefore);

    ScriptRunner(kExamples + c.file);

    EXPECT_EQ(editor.Text(), WithToday(c.textAfter));
    // Having no text is checked apart from the text itself, because a null clipboardAfter can't be
    // compared as a string.
    EXPECT_EQ(host->ClipboardHasText(), c.clipboardAfter != nullptr);
    if (c.clipboardAfter) {
      EXPECT_EQ(host->ClipboardText(), c.clipboardAfter);
    }
    // An ASSERT, since boxes[0] is read below. It also leaves the test at once, so later rows
    // don't run; the first box is printed because it usually holds the script's error message.
    ASSERT_EQ(host->boxes.size(), c.box ? 1u : 0u) << "first box: "
                                                  << (host->boxes.empty() ? "" : host->boxes[0].text);
    if (c.box) {
      EXPECT_EQ(host->boxes[0].text, c.box);
    }
  }
}

// The samples that use qz change the document in one undo step, however many lines they touch.
TEST(Examples, TheQzSamplesAreOneUndoStep) {
  // Kept by hand: no test compares this set with the scripts, so a new sample that edits through
  // qz has to be added here to have its undo checked.
  const std::set<std::string> qzSamples = {"trim_trailing_blanks.lua", "number_lines.lua", "sort_lines.lua",
                                           "duplicate_line.lua", "quote_selection.lua", "toggle_comments.lua",
                                           "swap_lines.lua"};
  for (const ExampleCase& c : kCases) {
    if (!qzSamples.count(c.file)) continue;
    SCOPED_TRACE(c.file);
    fake::HostGuard host;
    qzhost::TextBuffer& editor = host->EditorOf(host->AddDocument(c.text)).buffer;
    editor.SetSelection({c.caretLine, c.caretColumn}, {c.endLine, c.endColumn});
    ScriptRunner(kExamples + c.file);
    // The swap_lines.lua row on the last line ends here: without an edit there is no step to undo.
    if (editor.Text() == c.text) continue;  // nothing to change
    // One Undo must bring back the whole text and leave nothing more to undo. If number_lines.lua
    // made a step for each of its ten lines, the text would still differ after the first.
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Text(), c.text);
    EXPECT_FALSE(editor.CanUndo());
  }
}

// The samples that ask their user: the answers the fake's user gives, over documents of the
// given texts and titles, the last one active.
struct AskingCase {
  const char* file;
  // The order matters: the documents are added as listed, and the last one is active when the
  // script starts.
  std::vector<std::pair<const char*, const char*>> documents;  // text, title
  qzhost::Position caret, anchor;                              // of the active document
  // Called before the script starts, so it can only queue input and set handlers for dialogs that
  // open later.
  std::function<void(fake::Host&)> user;                       // input for the dialogs, in turn
  // Matched to documents by index, so it needs an entry for each of them, changed or not.
  std::vector<const char*> textsAfter;                         // of each document, in order
  const char* selectionAfter;  // of the active document, caret-anchor; nullptr: not looked at
  const char* box;             // of QZ_MsgBox, nullptr for none
  const char* shownStart;      // the start of qz.show's text, nullptr for no window
};

// Typed into dialog n (from 1), then Enter; Escape for a null text.
void Answer(fake::Host& h, int n, const char* typed) {
  // Set before the keys are sent, as it says which dialog the input that follows is for. An empty
  // text sends Enter alone, which accepts the dialog as it stands.
  h.inputFor = n;
  if (!typed) return h.PressKey(fake::kVkEscape);
  h.TypeText(typed);
  h.PressKey(fake::kVkReturn);
}

// ReplacingInAllDocumentsIsOneUndoStepEach takes row 6 by its index, so a row inserted above that
// one, or removed, means changing the index there too.
const AskingCase kAskingCases[] = {
    {"goto_line.lua", {{"a\r\nb\r\nc\r\nd", ""}}, {0, 1}, {0, 1},
     [](fake::Host& h) { Answer(h, 1, "3"); }, {"a\r\nb\r\nc\r\nd"}, "2:0-2:0", nullptr, nullptr},
    {"goto_line.lua", {{"a\r\nb", ""}}, {1, 1}, {1, 1},
     [](fake::Host& h) { Answer(h, 1, "9"); }, {"a\r\nb"}, "1:1-1:1",
     "There is no line 9: give a whole number from 1 to 2.", nullptr},
    {"goto_line.lua", {{"a\r\nb", ""}}, {1, 1}, {1, 1},
     [](fake::Host& h) { Answer(h, 1, nullptr); }, {"a\r\nb"}, "1:1-1:1", nullptr, nullptr},
    {"surround_selection.lua", {{"say hello there", ""}}, {0, 4}, {0, 9},
     [](fake::Host& h) { Answer(h, 1, "("); }, {"say (hello) there"}, "0:4-0:11", nullptr, nullptr},
    {"surround_selection.lua", {{"one\r\ntwo", ""}}, {1, 1}, {0, 2},
     [](fake::Host& h) { Answer(h, 1, "**"); }, {"on**e\r\nt**wo"}, "0:2-1:3", nullptr, nullptr},
    {"word_count.lua", {{"One two two\r\nthree, one", ""}}, {0, 0}, {0, 0},
     [](fake::Host& h) { Answer(h, 1, ""); }, {"One two two\r\nthree, one"}, nullptr, nullptr,
     "Counts of the document\r\n\r\n  lines               2\r\n  words               5\r\n"
     "  characters         21\r\n\r\nWords used most\r\n\r\n    1. one                           2\r\n"
     "    2. two                           2\r\n    3. three                         1"},
    {"replace_in_all_documents.lua", {{"a cat", "C:\\a.txt"}, {"no match", "C:\\b.txt"}, {"cat\r\ncat cat", "C:\\c.txt"}},
     {0, 0}, {0, 0},
     [](fake::Host& h) {
       Answer(h, 1, "cat");
       Answer(h, 2, "dog");
       // The handler stays with the host and answers during the run. It tells the question, style
       // 0x23, from the closing report, which must not be answered as if it asked something.
       h.onMessageBox = [](const fake::ShownBox& box) { return box.style == 0x23u ? 6 : 1; };  // Yes
     },
     {"a dog", "no match", "dog\r\ndog dog"}, nullptr, "4 replacements in 2 of 3 documents.", nullptr},
    {"replace_in_all_documents.lua", {{"a cat", "C:\\a.txt"}, {"cat", "C:\\c.txt"}}, {0, 0}, {0, 0},
     [](fake::Host& h) {
       Answer(h, 1, "cat");
       Answer(h, 2, "dog");
       // With this answer both documents keep their text and no report is expected, so box is null
       // in this row.
       h.onMessageBox = [](const fake::ShownBox&) { return 7; };  // No
     },
     {"a cat", "cat"}, nullptr, nullptr, nullptr},
    {"insert_title.lua", {{"x", "C:\\work\\notes.txt"}}, {0, 0}, {0, 0}, [](fake::Host&) {},
     {"C:\\work\\notes.txtx"}, nullptr, nullptr, nullptr},
};

// Caret first even when it is the later end, so a test also notices the two ends trading places:
// "0:4-0:11" and "0:11-0:4" are different results.
std::string Place(const qzhost::TextBuffer& b) {
  return std::to_string(b.caret().line) + ":" + std::to_string(b.caret().column) + "-" +
         std::to_string(b.anchor().line) + ":" + std::to_string(b.anchor().column);
}

TEST(Examples, EachScriptThatAsksDoesItsJob) {
  for (const AskingCase& c : kAskingCases) {
    SCOPED_TRACE(c.file);
    fake::HostGuard host;
    std::vector<fake::Window> documents;
    for (const auto& [text, title] : c.documents) documents.push_back(host->AddDocument(text, title));
    qzhost::TextBuffer& active = host->EditorOf(documents.back()).buffer;
    active.SetSelection(c.caret, c.anchor);
    // Has to come before the run: the dialogs open and close inside ScriptRunner, so their input
    // must already be waiting.
    c.user(*host);

    ScriptRunner(kExamples + c.file);

    for (std::size_t i = 0; i < documents.size(); ++i)
      EXPECT_EQ(host->EditorOf(documents[i]).buffer.Text(), c.textsAfter[i]) << "document " << i;
    EXPECT_EQ(host->activeChild, documents.back()) << "the active document is active again";
    if (c.selectionAfter) {
      EXPECT_EQ(Place(active), c.selectionAfter);
    }
    std::vector<std::string> texts;
    // Only boxes of style 0x40 are compared with box. The question of replace_in_all_documents.lua
    // has style 0x23 and would otherwise count as a second text.
    for (const fake::ShownBox& box : host->boxes)
      if (box.style == 0x40u) texts.push_back(box.text);
    EXPECT_EQ(texts, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    if (c.shownStart) {
      // Stops here when no window was shown, as the next line reads through dialog.
      ASSERT_TRUE(host->dialog);
      // Compares only as many characters as the row gives, so a row can leave out the end of a
      // long text.
      EXPECT_EQ(host->dialog->texts[113].substr(0, std::string(c.shownStart).size()), c.shownStart);
    }
    EXPECT_TRUE(host->queue.empty()) << "a dialog the case answered did not come";
  }
}

// Each document the sample changed is one undo step.
TEST(Examples, ReplacingInAllDocumentsIsOneUndoStepEach) {
  // The row with three documents, the middle one without a match. It must stay a row that changes
  // at least one document, or the loop below checks nothing.
  const AskingCase& c = kAskingCases[6];
  fake::HostGuard host;
  std::vector<fake::Window> documents;
  for (const auto& [text, title] : c.documents) documents.push_back(host->AddDocument(text, title));
  c.user(*host);
  ScriptRunner(kExamples + c.file);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    qzhost::TextBuffer& b = host->EditorOf(documents[i]).buffer;
    // Skips "no match", which has no step to undo. The third document had three replacements on
    // two lines, and a single Undo must take back all of them.
    if (b.Text() == c.documents[i].first) continue;
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), c.documents[i].first);
    EXPECT_FALSE(b.CanUndo());
  }
}

TEST(Examples, EveryScriptHasACase) {
  std::set<std::string> files, covered;
  // Looks at the folder itself and not at folders below it.
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    if (entry.path().extension() == ".lua") files.insert(entry.path().filename().string());
  }
  for (const ExampleCase& c : kCases) covered.insert(c.file);
  for (const AskingCase& c : kAskingCases) covered.insert(c.file);
  // Fails both ways: for a script without a row and for a row whose script is gone. Sets are used
  // so that several rows for one script count once.
  EXPECT_EQ(files, covered);
}

}  // namespace
}  // namespace qz
