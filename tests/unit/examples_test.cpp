// Every sample script under examples/, run as a chosen script is run, against a
// document of the fake host; the document and the clipboard are checked afterwards.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "plugin/runner.h"
#include "tests/fake/fake_host.h"

namespace qz {
namespace {

const std::string kExamples = std::string(QZLUA_SOURCE_DIR) + "/examples/";

struct ExampleCase {
  const char* file;
  const char* text;  // the document before
  std::int32_t caretLine, caretColumn, endLine, endColumn;
  const char* clipboardBefore;  // nullptr: no text
  const char* textAfter;
  const char* clipboardAfter;   // nullptr: no text
  const char* box;              // the text of the box it shows, nullptr for none
};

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
  std::size_t at = text.find("{today}");
  if (at == std::string::npos) return text;
  char today[16];
  std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
  return text.replace(at, 7, today);
}

TEST(Examples, EachScriptDoesItsJob) {
  for (const ExampleCase& c : kCases) {
    SCOPED_TRACE(c.file);
    fake::HostGuard host;
    fake::Window document = host->AddDocument(c.text);
    qzhost::TextBuffer& editor = host->EditorOf(document).buffer;
    editor.SetSelection({c.caretLine, c.caretColumn}, {c.endLine, c.endColumn});
    if (c.clipboardBefore) host->PutClipboardText(c.clipboardBefore);

    ScriptRunner(kExamples + c.file);

    EXPECT_EQ(editor.Text(), WithToday(c.textAfter));
    EXPECT_EQ(host->ClipboardHasText(), c.clipboardAfter != nullptr);
    if (c.clipboardAfter) {
      EXPECT_EQ(host->ClipboardText(), c.clipboardAfter);
    }
    ASSERT_EQ(host->boxes.size(), c.box ? 1u : 0u) << "first box: "
                                                  << (host->boxes.empty() ? "" : host->boxes[0].text);
    if (c.box) {
      EXPECT_EQ(host->boxes[0].text, c.box);
    }
  }
}

// The samples that use qz change the document in one undo step, however many lines they touch.
TEST(Examples, TheQzSamplesAreOneUndoStep) {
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
    if (editor.Text() == c.text) continue;  // nothing to change
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Text(), c.text);
    EXPECT_FALSE(editor.CanUndo());
  }
}

TEST(Examples, EveryScriptHasACase) {
  std::set<std::string> files, covered;
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    if (entry.path().extension() == ".lua") files.insert(entry.path().filename().string());
  }
  for (const ExampleCase& c : kCases) covered.insert(c.file);
  EXPECT_EQ(files, covered);
}

}  // namespace
}  // namespace qz
