/*
 * Drives the plugin through its entry points against a fake host: the attach that finds the script
 * folder, the query for the descriptions, and the run that offers the scripts and executes the
 * chosen one. Keys and clicks are queued before a run starts, because the run does not return
 * until its chooser has closed. The fake records the messages, boxes and dialogs, which the tests
 * then compare. The script folder, instance handle and host context are globals of the plugin, so
 * a value stored by one call is still there for the next.
 */
#include "plugin/plugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "host/context.h"
#include "host/messages.h"
#include "plugin/plugin_info.h"
#include "plugin/script_folder.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/float_fixture.h"
#include "tests/unit/scratch_folder.h"

namespace qz {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// --- the script folder ---------------------------------------------------

struct FolderCase {
  std::string executable, folder;
};

// The folder is the path through its last backslash or colon, whichever comes later, with the
// fixed subfolder added. A path with neither gives the subfolder alone, which is then relative.
TEST(ScriptFolder, KeepsThePathUpToItsLastBackslashOrColon) {
  const std::string kSub = "plugins\\QZLuaScripts\\";
  // 312 characters, more than the 260 of Windows' MAX_PATH. The expected folder drops the last 8
  // characters, "host.exe", and keeps the backslash before them.
  const std::string kLong = "C:\\" + std::string(300, 'd') + "\\host.exe";
  const FolderCase cases[] = {
      {"C:\\Tools\\Editor\\host.exe", "C:\\Tools\\Editor\\" + kSub},
      {"C:host.exe", "C:" + kSub},
      {"host.exe", kSub},
      {"", kSub},
      {"C:\\host.exe", "C:\\" + kSub},
      {"\\\\server\\share\\host.exe", "\\\\server\\share\\" + kSub},
      {"C:\\Tools\\Editor\\", "C:\\Tools\\Editor\\" + kSub},
      {"C:\\dir:stream", "C:\\dir:" + kSub},         // a colon after the backslash counts
      {"C:/Tools/host.exe", "C:" + kSub},            // a slash is no separator here
      {kLong, kLong.substr(0, kLong.size() - 8) + kSub},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.executable);
    EXPECT_EQ(ScriptFolder(c.executable), c.folder);
  }
}

TEST(ExecutablePath, ReadsThePathInFullWhateverItsLength) {
  // The path is two characters longer than the length listed, so 254 gives exactly 256. Several
  // paths lie just past 256 and 512, where a read into a fixed buffer would come back cut short.
  for (std::size_t length : {1u, 100u, 254u, 255u, 256u, 257u, 511u, 512u, 1000u, 40000u}) {
    SCOPED_TRACE(length);
    fake::HostGuard host;
    host->exePath = "C:\\" + std::string(length - 1, 'x');
    EXPECT_EQ(ExecutablePath(), host->exePath);
  }
}

TEST(ExecutablePath, IsEmptyWhenThePathCannotBeRead) {
  fake::HostGuard host;
  host->moduleFileNameFails = true;
  EXPECT_EQ(ExecutablePath(), "");
}

// --- the library entry point ---------------------------------------------

TEST(LibraryEntry, AttachStoresTheInstanceAndTheScriptFolder) {
  fake::HostGuard host;
  host->exePath = "C:\\Tools\\Editor\\host.exe";
  EXPECT_EQ(LibraryEntry(0x10000000, kProcessAttach), 1);
  EXPECT_EQ(instanceHandle, 0x10000000u);
  EXPECT_EQ(scriptFolder, "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\");

  // Without a path the attach still reports success, since a 0 here would make Windows refuse to
  // load the DLL. The script folder falls back to the relative one.
  host->moduleFileNameFails = true;
  EXPECT_EQ(LibraryEntry(0x20000000, kProcessAttach), 1);
  EXPECT_EQ(scriptFolder, "plugins\\QZLuaScripts\\");
}

TEST(LibraryEntry, OtherReasonsChangeNothing) {
  struct Case {
    unsigned long reason;
    int result;
  };
  const Case cases[] = {{kProcessDetach, 1}, {kThreadAttach, 1}, {kThreadDetach, 1}, {4, 0}, {99, 0}};
  fake::HostGuard host;
  LibraryEntry(0x10000000, kProcessAttach);
  // The path changes after the attach, so a call that wrongly attached again would show in the
  // script folder as well as in the handle.
  host->exePath = "D:\\elsewhere\\host.exe";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(LibraryEntry(0x30000000, c.reason), c.result);
    EXPECT_EQ(instanceHandle, 0x10000000u);
    EXPECT_EQ(scriptFolder, "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\");
  }
}

// --- the description query -----------------------------------------------

TEST(QueryPlugin, FillsAllSixAndReleasesWhatTheyHeld) {
  fake::HostGuard host;
  // Two of the variables hold a string and four are null, so the first call meets both kinds. The
  // second call then has to release the six strings that the first one stored.
  sys::OleString vars[6] = {};
  vars[0] = sys::SysAllocStringByteLen("old name", 8);
  vars[3] = sys::SysAllocStringByteLen("old author", 10);
  sys::OleString* texts[6] = {&vars[0], &vars[1], &vars[2], &vars[3], &vars[4], &vars[5]};

  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    // The old pointers are noted before the call, which overwrites them in place.
    std::vector<const void*> held;
    for (const void* text : vars) if (text) held.push_back(text);
    host->freedOleStrings.clear();
    EXPECT_EQ(QueryPlugin(texts), 1);
    EXPECT_EQ(host->freedOleStrings, held);  // each old string released, in order
    for (int i = 0; i < 6; ++i) {
      ASSERT_NE(vars[i], nullptr);
      EXPECT_EQ(fake::Host::OleText(vars[i]), kPluginInfo[i]);
      EXPECT_TRUE(host->liveOleStrings.count(vars[i]));
    }
  }
  EXPECT_EQ(host->liveOleStrings.size(), 6u);  // only the host's six remain
  EXPECT_EQ(host->badOleFrees, 0);
  EXPECT_EQ(fake::Host::OleText(vars[0]), "Lua script interface");
  EXPECT_EQ(fake::Host::OleText(vars[1]), "0.86b");
  EXPECT_EQ(fake::Host::OleText(vars[2]), "02-03-2004");
}

// --- the run -------------------------------------------------------------

// A script folder on disk (the runner reads real files), listed by the fake.
class RunTest : public ::testing::Test {
 protected:
  RunTest() {
    AttachLibrary(kInstance);
    // Set after the attach, so that the runs use the scratch folder and not one derived from the
    // fake's executable path.
    scriptFolder = folder_.Text();
  }

  void AddScript(const std::string& name, const std::string& source) {
    folder_.Write(name, source);
    host->AddFile(scriptFolder, name);
  }

  // Passes the addresses of the six values, as the host does, so a test can change a member
  // between runs. The keys or clicks that close the chooser must be queued first.
  int Run() {
    const std::uint32_t* values[6] = {&arg1_, &main_, &edit_, &mdi_, &arg5_, &tabs_};
    return RunPlugin(values);
  }

  std::vector<fake::Call> Posts() {
    std::vector<fake::Call> posts;
    for (const fake::Call& c : host->calls) if (c.posted) posts.push_back(c);
    return posts;
  }

  // Exactly two posts, and they are the last two calls of all: nothing may be sent to the host
  // once it has been asked to unload the plugin.
  void ExpectTwoUnloadRequestsLast() {
    std::vector<fake::Call> posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    for (const fake::Call& c : posts) {
      EXPECT_EQ(c.window, host->main);
      EXPECT_EQ(c.message, UNLOADPLUGIN);
      EXPECT_EQ(c.wParam, kInstance);
      EXPECT_EQ(c.lParam, 0);
    }
    ASSERT_GE(host->calls.size(), 2u);
    EXPECT_TRUE(host->calls[host->calls.size() - 2].posted);
    EXPECT_TRUE(host->calls.back().posted);
  }

  // The messages a script sent to the main window with QZ_SendMex.
  std::vector<unsigned> ScriptMessages() {
    std::vector<unsigned> sent;
    for (const fake::Call& c : host->calls) {
      // The unload requests go to the same window, but they are posted, so they are left out here.
      if (!c.posted && c.window == host->main) sent.push_back(c.message);
    }
    return sent;
  }

  static constexpr sys::Instance kInstance = 0x10000000;
  fake::HostGuard host;
  test::ScratchFolder folder_;
  std::uint32_t arg1_ = 11, main_ = static_cast<std::uint32_t>(host->main), edit_ = 0x2222,
                mdi_ = static_cast<std::uint32_t>(host->mdiClient), arg5_ = 55, tabs_ = 0x6666;
};

TEST_F(RunTest, StoresTheHostContextOfEachRun) {
  host->PressKey(fake::kVkEscape);
  Run();
  EXPECT_EQ(hostContext.hostArg1, 11u);
  EXPECT_EQ(hostContext.hwndMain, host->main);
  EXPECT_EQ(hostContext.hwndEdit, 0x2222u);
  EXPECT_EQ(hostContext.hwndMdiClient, host->mdiClient);
  EXPECT_EQ(hostContext.hostArg5, 55u);
  EXPECT_EQ(hostContext.hwndTabs, 0x6666u);

  arg1_ = 1, edit_ = 3, arg5_ = 5, tabs_ = 6;
  host->PressKey(fake::kVkEscape);
  Run();
  EXPECT_EQ(hostContext.hostArg1, 1u);
  EXPECT_EQ(hostContext.hwndEdit, 3u);
  EXPECT_EQ(hostContext.hostArg5, 5u);
  EXPECT_EQ(hostContext.hwndTabs, 6u);
}

TEST_F(RunTest, ACancelledRunShowsNothingAndStillAsksToBeUnloaded) {
  AddScript("A.lua", "QZ_SendMex(3001)");
  // The plus turns each lambda into a plain function pointer. Without it the three would have
  // different types and could not share one list.
  for (auto cancel : {+[](fake::Host& h) { h.PressKey(fake::kVkEscape); },
                      +[](fake::Host& h) { h.Click(105); },
                      +[](fake::Host& h) { h.PressAltF4(); }}) {
    host->calls.clear();
    cancel(*host);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(host->boxes.empty());
    EXPECT_TRUE(ScriptMessages().empty());
    ExpectTwoUnloadRequestsLast();
  }
}

TEST_F(RunTest, OffersTheFolderOverTheMainWindowAndRunsTheChosenScript) {
  AddScript("b.lua", "QZ_SendMex(3002)");
  AddScript("A.lua", "QZ_SendMex(3001)");
  AddScript("a.lua", "QZ_SendMex(3003)");
  // The list is sorted whatever the order of adding, and the first entry starts out selected, so
  // one Down reaches a.lua, whose message is 3003.
  host->PressKey(fake::kVkDown);
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(host->initCommonControls, 1);
  EXPECT_EQ(host->dialog->owner, host->main);
  EXPECT_EQ(host->dialog->items, (std::vector<std::string>{"A.lua", "a.lua", "b.lua"}));
  EXPECT_THAT(ScriptMessages(), ElementsAre(3003u));
  EXPECT_TRUE(host->boxes.empty());
  ExpectTwoUnloadRequestsLast();
}

TEST_F(RunTest, AFailedScriptShowsItsBoxBeforeTheUnloadRequests) {
  struct Case {
    const char* source;  // nullptr: listed, but gone from the disk
    std::string text;
  };
  const Case cases[] = {
      {"this is not lua", "Lua syntax error!"},
      {"error('x')", "Lua runtime error!"},
      {nullptr, "Unable to execute script:\r" + scriptFolder + "gone.lua!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The cases share one fake host, so the listing and records of the case before must go.
    host->folders.clear();
    host->calls.clear();
    host->boxes.clear();
    if (c.source) {
      AddScript("gone.lua", c.source);
    } else {
      host->AddFile(scriptFolder, "gone.lua");
    }
    // If no box is shown this stays 99, so the check for 0 below cannot pass by accident.
    std::size_t postsAtBox = 99;
    host->onMessageBox = [&](const fake::ShownBox&) {
      postsAtBox = Posts().size();
      return 1;
    };
    host->PressKey(fake::kVkReturn);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_THAT(host->boxes[0].text, StartsWith(c.text + "\n\n"));  // then Lua's message
    EXPECT_EQ(host->boxes[0].owner, host->main);
    EXPECT_EQ(postsAtBox, 0u) << "posted before the box was dismissed";
    ExpectTwoUnloadRequestsLast();
    // The last case needs the file to be listed but absent. Removing a file that is not there is
    // no error.
    std::filesystem::remove(scriptFolder + "gone.lua");
  }
}

// The host must be asked to unload us however the run ends, even by an exception.
TEST_F(RunTest, AThrowingMessageStillEndsInTheTwoUnloadRequests) {
  AddScript("A.lua", "QZ_SendMex(3001)");
  // The exception comes while the chooser is still open, so the run has to close it and enable the
  // main window again on its way out.
  host->onSend = [](fake::Window, unsigned message) {
    if (message == sys::kLbGetCurSel) throw std::bad_alloc();  // the chooser's, as Enter is taken
  };
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(ScriptMessages().empty());
  ExpectTwoUnloadRequestsLast();
  EXPECT_TRUE(host->disabled.empty()) << "the main window was left disabled";
}

TEST_F(RunTest, AScriptComputesUnderTheDefaultStateWhateverTheHostKeeps) {
  // The three divisions and products would trap if the host's unmasked exceptions stayed in force.
  // The call tells the rounding modes apart: to nearest even, 2.5 gives 2 and 3.5 gives 4, where
  // truncation would give 3 for the second.
  AddScript("numbers.lua", "local nan, inf, big = 0/0, 1/0, 1e308 * 10\n"
                           "QZ_SendMex(2530, 2.5, 3.5)");
  host->PressKey(fake::kVkReturn);
  test::FloatStateForTest hostState(test::kUnmaskedTruncating);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(sys::CurrentFloatState(), test::kUnmaskedTruncating);
  // An x87 exception left pending would trap only later, at the host's next x87 instruction, once
  // its own unmasked state is back.
  EXPECT_EQ(sys::PendingX87Exceptions(), 0);
  EXPECT_TRUE(host->boxes.empty());
  std::vector<fake::Call> sent = host->CallsTo(host->main);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].message, 2530u);
  EXPECT_EQ(sent[0].wParam, 2u);
  EXPECT_EQ(sent[0].lParam, 4);
}

TEST_F(RunTest, AnEmptyOrMissingFolderRunsNothing) {
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(host->dialog->items.empty());
  EXPECT_TRUE(host->boxes.empty());
  ExpectTwoUnloadRequestsLast();
}

TEST_F(RunTest, MissingAddressesReadAsZero) {
  host->PressKey(fake::kVkEscape);
  // Six null addresses. The main window then reads as 0, so the posts are only counted and not
  // compared with the fake's window.
  const std::uint32_t* values[6] = {};
  EXPECT_EQ(RunPlugin(values), 0);
  EXPECT_EQ(hostContext.hwndMain, 0u);
  EXPECT_EQ(Posts().size(), 2u);
}

// A script that makes the host run us again, as a host command can: that run returns at
// once, shows nothing, posts nothing and leaves the outer run its host context and its
// guard, which still asks about the endless loop that follows.
TEST_F(RunTest, ARunStartedWhileOneIsUnderWayDoesNothing) {
  // Message 3001 starts the nested run from inside the send, and the loop after it ends only by
  // the Yes to the guard's question. If the nested run took the outer guard away, this test would
  // not return.
  AddScript("A.lua", "QZ_SendMex(3001) while true do QZ_SendMex(3002) end");
  std::uint32_t other = 0x9999;
  const std::uint32_t* nested[6] = {&other, &other, &other, &other, &other, &other};
  // Neither run result, so a 0 afterwards proves that the nested call took place.
  int nestedResult = -1;
  host->onSend = [&](fake::Window, unsigned message) {
    if (message != 3001) return;
    nestedResult = RunPlugin(nested);
  };
  host->tickStep = 100;
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(nestedResult, 0);
  EXPECT_EQ(host->dialogTemplates.size(), 1u);  // the outer run's chooser only
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "The script is still running.\rStop it?");
  EXPECT_EQ(host->boxes[0].owner, host->main);
  EXPECT_EQ(hostContext.hwndEdit, 0x2222u);
  ExpectTwoUnloadRequestsLast();
}

}  // namespace
}  // namespace qz
