#include "plugin/runner.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fake/fake_host.h"
#include "tests/unit/scratch_folder.h"

namespace qz {
namespace {

TEST(ScriptErrorText, OneTextPerCode) {
  const std::string path = "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\gone.lua";
  struct {
    int code;
    std::string text;
  } cases[] = {
      {1, "Lua runtime error!"},
      {2, "Unable to execute script:\rC:\\Tools\\Editor\\plugins\\QZLuaScripts\\gone.lua!"},
      {3, "Lua syntax error!"},
      {4, "Lua out of memory!"},
      {5, "Lua internal error!"},
      {7, "Lua error 7"},
      {-1, "Lua error -1"},
      {6, "Lua error 6"},
      {100, "Lua error 100"},
      {INT32_MIN, "Lua error -2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ScriptErrorText(c.code, path), c.text);
  }
  EXPECT_EQ(ScriptErrorText(2, ""), "Unable to execute script:\r!");
}

// Runs scripts written to a scratch folder, against the fake host.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& name, const std::string& source) { return folder_.Write(name, source); }

  fake::HostGuard host;
  test::ScratchFolder folder_;
};

TEST_F(ScriptRunnerTest, AGoodScriptShowsNoBox) {
  ScriptRunner(Script("good.lua", "local x = _QZC.PASTE + 1"));
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(ScriptRunnerTest, AFailedRunShowsItsWarning) {
  struct {
    const char* name;
    const char* source;
    const char* text;
  } cases[] = {
      {"syntax.lua", "x = = 1", "Lua syntax error!"},
      {"runtime.lua", "error('stop')", "Lua runtime error!"},
      {"nolibrary.lua", "print('hello')", "Lua runtime error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->boxes.clear();
    ScriptRunner(Script(c.name, c.source));
    ASSERT_EQ(host->boxes.size(), 1u);
    const fake::ShownBox& box = host->boxes[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Lua script interface");
    EXPECT_EQ(box.style, 0x30u);
    EXPECT_EQ(box.owner, host->main);
  }
}

TEST_F(ScriptRunnerTest, AMissingFileNamesItsPath) {
  std::string path = folder_.PathOf("gone.lua");
  ScriptRunner(path);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Unable to execute script:\r" + path + "!");
}

TEST_F(ScriptRunnerTest, ScriptsSeeTheTablesAndFunctionsButNoStandardLibrary) {
  ScriptRunner(Script("names.lua", R"(
    if print or string or table or math or io or os or pairs or require or type
       or tostring or loadstring or dofile or coroutine or debug or _G then
      error("a standard library is open")
    end
    if _QZC.PASTE ~= 140 or _QZP.UNLOADPLUGIN ~= 2524 or _QZM.GETSEL ~= 3444 then
      error("constants")
    end
    if not (QZ_SendMex and QZ_ExeCmd and QZ_Type and QZ_SetEditLine and QZ_GetEditLine and
            QZ_GetCursorPos and QZ_SetClipboard and QZ_GetClipboard and QZ_MsgBox) then
      error("functions")
    end
  )"));
  EXPECT_TRUE(host->boxes.empty()) << host->boxes[0].text;
}

TEST_F(ScriptRunnerTest, EveryRunStartsFromAFreshState) {
  ScriptRunner(Script("leave.lua", "leftover = 1; _QZC.PASTE = 0; _QZM = nil; QZ_Type = nil"));
  ScriptRunner(Script("check.lua", R"(
    if leftover ~= nil then error("a global survived") end
    if _QZC.PASTE ~= 140 or _QZM.PASTE ~= 4414 or not QZ_Type then error("tables not restored") end
  )"));
  EXPECT_TRUE(host->boxes.empty());
}

}  // namespace
}  // namespace qz
