#include "script/engine/runaway_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/context.h"
#include "plugin/plugin_info.h"
#include "script/engine/binding.h"
#include "script/functions/script_functions.h"
#include "script/libraries/libraries.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/lua_fixture.h"

namespace qz {
namespace {

const char kQuestion[] = "The script is still running.\rStop it?";

// Stand-ins for what Lua's base library offers, through the same core calls:
// pcall, xpcall, and a coroutine run to its end or its first error.
int Protect(lua_State* L) {
  lua_settop(L, 1);
  lua_pushnumber(L, lua_pcall(L, 0, 0, 0));
  return 1;
}

int ProtectWithHandler(lua_State* L) {
  lua_settop(L, 2);
  lua_insert(L, 1);  // the handler below the function
  lua_pushnumber(L, lua_pcall(L, 0, 0, 1));
  return 1;
}

int RunAsCoroutine(lua_State* L) {
  lua_State* thread = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, thread, 1);
  lua_pushnumber(L, lua_resume(thread, 0));
  return 1;
}

// A script under the guard, on a clock that the fake moves on by a tenth of a second at
// every reading; the answers to the question come from a list.
class RunawayGuardTest : public ::testing::Test {
 protected:
  RunawayGuardTest() {
    host->tickStep = 100;
    InstallScriptFunctions(lua);
    RegisterFunction(lua, "protect", Protect);
    RegisterFunction(lua, "protectWithHandler", ProtectWithHandler);
    RegisterFunction(lua, "runAsCoroutine", RunAsCoroutine);
    host->onMessageBox = [this](const fake::ShownBox& box) {
      if (box.text != kQuestion) return 1;
      askedAt.push_back(host->tickCount);
      callsAtQuestion = host->calls.size();
      host->tickCount += secondsToAnswer * 1000;
      int answer = answers.empty() ? sys::kIdYes : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return answer;
    };
  }

  int Run(const std::string& source) { return RunChunk(lua, source); }
  std::string Global(const char* name) { return lua.GlobalType(name); }

  fake::HostGuard host;
  test::LuaState lua;
  std::vector<int> answers;       // the question's answers, in order; then Yes
  std::uint32_t secondsToAnswer = 0;
  std::vector<std::uint32_t> askedAt;  // the clock at each question
  std::size_t callsAtQuestion = 0;     // host->calls then
};

TEST_F(RunawayGuardTest, AsksAfterTenSecondsAndYesStopsTheScript) {
  RunawayGuard guard(lua, kPluginName);
  EXPECT_NE(Run("while true do end"), kRunOk);
  EXPECT_TRUE(guard.Stopped());
  ASSERT_EQ(host->boxes.size(), 1u);
  const fake::ShownBox& box = host->boxes[0];
  EXPECT_EQ(box.owner, host->main);
  EXPECT_EQ(box.caption, "Lua script interface");
  EXPECT_EQ(box.style, 0x24u);  // MB_YESNO | MB_ICONQUESTION, Yes the default
  ASSERT_EQ(askedAt.size(), 1u);
  EXPECT_GE(askedAt[0], 10000u);
  EXPECT_LE(askedAt[0], 12000u);
}

TEST_F(RunawayGuardTest, NoLetsItRunAndItIsAskedAgainTenSecondsAfterTheAnswer) {
  answers = {sys::kIdNo, sys::kIdNo};
  secondsToAnswer = 60;  // No starts the 10 seconds again from the answer
  RunawayGuard guard(lua, kPluginName);
  EXPECT_NE(Run("while true do end"), kRunOk);
  EXPECT_TRUE(guard.Stopped());
  ASSERT_EQ(askedAt.size(), 3u);
  for (int i = 1; i < 3; ++i) {
    std::uint32_t sinceAnswer = askedAt[i] - (askedAt[i - 1] + 60000);
    EXPECT_GE(sinceAnswer, 10000u);
    EXPECT_LE(sinceAnswer, 12000u);
  }
}

TEST_F(RunawayGuardTest, ABoxLeftOpenForAMinuteCostsASecond) {
  host->onMessageBox = [this](const fake::ShownBox&) {
    host->tickCount += 60000;  // the user leaves it open a minute
    return 1;
  };
  RunawayGuard guard(lua, kPluginName);
  EXPECT_EQ(Run("for i = 1, 3000 do end QZ_MsgBox('wait') for i = 1, 3000 do end"), kRunOk);
  EXPECT_FALSE(guard.Stopped());
  EXPECT_EQ(host->boxes.size(), 1u);  // only the script's own
}

// The 10 seconds are the script's own: of a box or a host call, whenever it comes, at most
// the first second counts, so that a loop of them is asked about after about ten.
TEST_F(RunawayGuardTest, AsksAtTenSecondsOfTheScriptsOwnRunningTime) {
  struct Row {
    const char* what;
    const char* script;
    std::uint32_t sendMs, boxMs;  // what each QZ_SendMex and each QZ_MsgBox takes
  };
  const Row rows[] = {
      {"boxes between stretches of work", "while true do for i = 1, 20000 do end QZ_MsgBox('wait') end", 0, 60000},
      {"a host dialog between stretches of work", "while true do for i = 1, 20000 do end QZ_SendMex(2534) end", 5000, 0},
      // a few instructions for each, so the count hook alone would look only every 100 s
      {"nothing but short host calls", "while true do QZ_SendMex(2529) end", 500, 0},
      {"nothing but host dialogs", "while true do QZ_SendMex(2534) end", 1500, 0},
      {"nothing but boxes", "while true do QZ_MsgBox('again') end", 0, 60000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::uint32_t start = 0, leftOut = 0;
    host->onSend = [&](fake::Window, unsigned) {
      host->tickCount += row.sendMs;
      if (row.sendMs > kCountedOfOneCallMs) leftOut += row.sendMs - kCountedOfOneCallMs;
    };
    host->onMessageBox = [&](const fake::ShownBox& box) {
      if (box.text != kQuestion) {
        host->tickCount += row.boxMs;
        if (row.boxMs > kCountedOfOneCallMs) leftOut += row.boxMs - kCountedOfOneCallMs;
        return 1;
      }
      askedAt.push_back(host->tickCount - start - leftOut);
      return sys::kIdYes;
    };
    askedAt.clear();
    start = host->tickCount;
    RunawayGuard guard(lua, kPluginName);
    EXPECT_NE(Run(row.script), kRunOk);
    EXPECT_TRUE(guard.Stopped());
    ASSERT_EQ(askedAt.size(), 1u);
    EXPECT_GE(askedAt[0], 10000u);
    EXPECT_LE(askedAt[0], 12000u);
  }
}

// After WM_CLOSE from the script the main window is gone: the question has no owner, and a
// box that cannot be shown (0), or that the host's quitting ends at once (IDOK), stops the
// script rather than let it spin on unseen.
TEST_F(RunawayGuardTest, WithTheMainWindowGoneItAsksWithNoOwnerAndAnUnansweredBoxIsYes) {
  host->RemoveWindow(host->main);
  for (int unanswered : {0, 1}) {
    SCOPED_TRACE(unanswered);
    host->boxes.clear();
    answers = {unanswered};
    RunawayGuard guard(lua, kPluginName);
    EXPECT_NE(Run("while true do end"), kRunOk);
    EXPECT_TRUE(guard.Stopped());
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].owner, 0u);
  }
}

// Dropping the typed keys must not take the host's own quit message from its loop.
TEST_F(RunawayGuardTest, AQuitThatTheHostPostedIsPostedAgain) {
  host->QueueQuit(3);
  RunawayGuard guard(lua, kPluginName);
  Run("while true do end");
  EXPECT_EQ(host->quitPosts, std::vector<int>{3});
}

TEST_F(RunawayGuardTest, KeysTypedIntoTheFrozenHostDoNotAnswerTheQuestion) {
  host->PressKey(fake::kVkReturn);
  host->PressKey('N');
  host->Click(1);
  std::vector<unsigned> queuedAtQuestion;
  host->onMessageBox = [&](const fake::ShownBox&) {
    for (const fake::Host::Input& input : host->queue) queuedAtQuestion.push_back(input.message);
    return sys::kIdYes;
  };
  RunawayGuard guard(lua, kPluginName);
  Run("while true do end");
  EXPECT_EQ(queuedAtQuestion, std::vector<unsigned>{fake::kWmLButtonUp});  // the click stays
}

// After Yes the script gets no further instruction: neither a protected call,
// nor an error handler, nor a coroutine keeps it alive.
TEST_F(RunawayGuardTest, TheStopCannotBeCaught) {
  const char* scripts[] = {
      "protect(function() while true do end end) survived = true",
      "while true do protect(function() while true do end end) survived = true end",
      "protectWithHandler(function() while true do end end,"
      "                   function() survived = true while true do end end) survived = true",
      "runAsCoroutine(function() while true do end end) survived = true",
      "protect(function() runAsCoroutine(function()"
      "  protect(function() while true do end end) survived = true end) survived = true end)"
      "survived = true",
      "runAsCoroutine(function() protect(function() while true do end end) survived = true end)"
      "while true do survived = true end",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    host->boxes.clear();
    lua_pushnil(lua);
    lua_setglobal(lua, "survived");
    RunawayGuard guard(lua, kPluginName);
    EXPECT_NE(Run(script), kRunOk);
    EXPECT_TRUE(guard.Stopped());
    EXPECT_EQ(Global("survived"), "nil");
    EXPECT_EQ(host->boxes.size(), 1u);
  }
}

// After Yes nothing more reaches the host: not from the coroutine that was stopped, nor
// from those that resumed it, three levels up, each of which has a count hook of its own
// and catches what its resume raises.
TEST_F(RunawayGuardTest, AfterYesNoLevelOfNestedCoroutinesSendsAnything) {
  OpenScriptLibraries(lua, {"base"});
  const char* scripts[] = {
      "local function level(n)"
      "  if n == 0 then while true do QZ_SendMex(0) end end"
      "  local inner = coroutine.create(level)"
      "  while true do pcall(coroutine.resume, inner, n - 1) QZ_SendMex(0) print('on') end "
      "end "
      "level(3)",
      "local function level(n)"
      "  if n == 0 then while true do QZ_SendMex(0) end end"
      "  local inner = coroutine.wrap(level)"
      "  while true do pcall(inner, n - 1) QZ_SendMex(0) print('on') end "
      "end "
      "level(3)",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    host->calls.clear();
    host->debugOutput.clear();
    RunawayGuard guard(lua, kPluginName);
    EXPECT_NE(Run(script), kRunOk);
    EXPECT_TRUE(guard.Stopped());
    EXPECT_EQ(host->calls.size(), callsAtQuestion);
    EXPECT_TRUE(host->debugOutput.empty());
  }
}

}  // namespace
}  // namespace qz
