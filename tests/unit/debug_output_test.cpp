#include "script/engine/debug_output.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/runner.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/scratch_folder.h"

namespace qz {
namespace {

constexpr std::size_t kRoom = kDebugLineLimit - 8;  // for the text: "QZLua: " and "\n" go around it

TEST(DebugOutput, ALineLongerThanTheLimitIsCutThereAndMarked) {
  struct {
    std::size_t length;
    bool cut;
  } cases[] = {{0, false}, {kRoom, false}, {kRoom + 1, true}, {std::size_t{20} << 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    fake::HostGuard host;
    WriteDebugLine(std::string(c.length, 'x'));
    ASSERT_EQ(host->debugOutput.size(), 1u);
    const std::string& line = host->debugOutput[0];
    // The mark takes its bytes from the text's room, so a cut line is exactly as long as the
    // limit; sizeof counts the closing zero of kCutMark, hence the minus one.
    std::string kept = c.cut ? std::string(kRoom - (sizeof kCutMark - 1), 'x') + kCutMark
                             : std::string(c.length, 'x');
    EXPECT_EQ(line, "QZLua: " + kept + "\n");
    EXPECT_LE(line.size(), kDebugLineLimit);
  }
}

// A huge error message, and a huge chunk name that every line of the traceback repeats.
TEST(DebugOutput, EveryLineOfAFailedRunIsCut) {
  const char* scripts[] = {
      "#!qzlua base string\nerror(('m'):rep(256 * 1024))",
      "#!qzlua base string\nlocal f = loadstring('local function g() error(\"deep\") end g()',"
      " '@' .. ('n'):rep(20 * 2^20))\nf()",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    fake::HostGuard host;
    test::ScratchFolder folder;
    ScriptRunner(folder.Write("long.lua", script));
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text.substr(0, 20), "Lua runtime error!\n\n");  // then the message, cut
    const std::string cutEnd = std::string(kCutMark) + "\n";
    int cut = 0;
    for (const std::string& line : host->debugOutput) {
      EXPECT_LE(line.size(), kDebugLineLimit);
      // The length is tested first, so the start position given to compare cannot wrap below zero
      // on a short line.
      cut += line.size() == kDebugLineLimit && line.compare(line.size() - cutEnd.size(), cutEnd.size(), cutEnd) == 0;
    }
    EXPECT_GE(cut, 1);
  }
}

}  // namespace
}  // namespace qz
