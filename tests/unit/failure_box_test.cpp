/*
 * Checks the text that FailureBoxText builds from an error code, the script's path and Lua's
 * message. The first test runs a table of whole messages through it, covering the heading for each
 * code, the removal of the script's folder and the hint about unopened libraries. The second test
 * covers the length limit and how it combines with a hint.
 */
#include "plugin/failure_box.h"

#include <gtest/gtest.h>

#include <string>

namespace qz {
namespace {

TEST(FailureBoxText, TheKindThenLuasMessageWithTheFileNameThenAnyHint) {
  // Ends with a backslash, so what is left after its removal is a relative name such as lib\x.lua.
  const std::string folder = "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\";
  const std::string path = folder + "sort_lines.lua";
  // Stops right after "#!qzlua " because the library differs by row: string opens with its own
  // name, coroutine with base.
  const std::string libraryHint = "\nThis library opens with the first line `#!qzlua ";
  struct {
    // Code 4 shows its heading alone and drops the message; code 2 keeps the full path in its
    // heading, though the message below it is shortened.
    int code;
    std::string message;
    std::string text;
  } cases[] = {
      {1, path + ":7: attempt to compare nil with number",
       "Lua runtime error!\n\nsort_lines.lua:7: attempt to compare nil with number"},
      {3, path + ":2: '=' expected near 'is'", "Lua syntax error!\n\nsort_lines.lua:2: '=' expected near 'is'"},
      {2, "cannot open " + path, "Unable to execute script:\r" + path + "!\n\ncannot open sort_lines.lua"},
      {1, path + ":1: module 'x' not found: no file '" + folder + "lib\\x.lua'",
       "Lua runtime error!\n\nsort_lines.lua:1: module 'x' not found: no file 'lib\\x.lua'"},
      {1, folder + "lib\\text.lua:3: oops", "Lua runtime error!\n\nlib\\text.lua:3: oops"},
      {1, "stop", "Lua runtime error!\n\nstop"},
      {1, "", "Lua runtime error!"},
      {5, path + ": error in error handling", "Lua internal error!\n\nsort_lines.lua: error in error handling"},
      {4, "not enough memory", "Lua out of memory!"},
      {1, path + ":1: attempt to index global 'string' (a nil value)",
       "Lua runtime error!\n\nsort_lines.lua:1: attempt to index global 'string' (a nil value)" + libraryHint +
           "string`, or `#!qzlua all`."},
      {1, path + ":4: attempt to index global 'coroutine' (a nil value)",
       "Lua runtime error!\n\nsort_lines.lua:4: attempt to index global 'coroutine' (a nil value)" +
           libraryHint + "base`, or `#!qzlua all`."},
      {1, path + ":1: attempt to call global 'require' (a nil value)",
       "Lua runtime error!\n\nsort_lines.lua:1: attempt to call global 'require' (a nil value)\n"
       "This function opens with `#!qzlua package`, or `#!qzlua all`."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(FailureBoxText(c.code, path, c.message), c.text);
  }
}

// The cut counts the message as the box shows it, after the folder is left out.
TEST(FailureBoxText, AMessageOverAThousandBytesIsCutAndSaysSo) {
  const std::string path = "C:\\s\\a.lua";
  const std::string head = "C:\\s\\a.lua:1: ";  // 9 bytes in the box: "a.lua:1: "
  // 9 + 991 makes exactly 1,000 bytes as shown, which must pass whole even though the message with
  // its folder has 1,005.
  const std::string fits = std::string(1000 - 9, 'x');
  EXPECT_EQ(FailureBoxText(1, path, head + fits), "Lua runtime error!\n\na.lua:1: " + fits);
  // Two bytes over: "yz" goes and the notice takes its place.
  EXPECT_EQ(FailureBoxText(1, path, head + fits + "yz"),
            "Lua runtime error!\n\na.lua:1: " + fits + "...\n(message cut at 1,000 bytes)");
  // The padding forces a cut, and the hint must still follow as the last line, uncut.
  std::string hinted = FailureBoxText(1, path, head + "attempt to call global 'print' (a nil value)" +
                                                   std::string(2000, ' '));
  EXPECT_EQ(hinted.substr(hinted.rfind('\n') + 1), "This function opens with `#!qzlua base`, or `#!qzlua all`.");
}

}  // namespace
}  // namespace qz
