// Ten thousand runs in one load of the library, against the fake host: the
// memory in use afterwards is what it was after the first runs.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "plugin/plugin.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define QZLUA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QZLUA_UNDER_ASAN 1
#endif
#endif

namespace qz {
namespace {

constexpr int kWarmUpRuns = 200;
constexpr int kRuns = 10000;
// malloc's smallest block is 32 bytes, so one block left behind per run would
// add 312 KiB. The bound leaves room for the blocks that malloc's per-thread
// cache keeps back, which count as in use (a few tens of KiB, whatever the runs).
constexpr long kInUseBound = 128 * 1024;
// Resident memory may move by a few pages as the heap settles.
constexpr long kResidentBound = 1024 * 1024;

// Every function a script has, once each; the editor and the clipboard end as they were.
const char kBusyScript[] = R"(
local column, line = QZ_GetCursorPos()
local text = QZ_GetEditLine(line)
QZ_SetEditLine(text, line)
QZ_ExeCmd(155, column)
QZ_Type("")
local saved = QZ_GetClipboard()
QZ_SetClipboard(text, column, line)
QZ_SetClipboard(saved)
QZ_SendMex(1234, line, column)
QZ_MsgBox(text, "soak")
)";
const char kFailingScript[] = "QZ_MsgBox('before') local t = nil return t.field";

long InUseBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

class SoakTest : public ::testing::Test {
 protected:
  SoakTest() {
    AttachLibrary(kInstance);
    scriptFolder = folder_.Text();
    AddScript("a_busy.lua", kBusyScript);
    AddScript("b_failing.lua", kFailingScript);
    document_ = host->AddDocument("first line\r\n\tthe caret's line\r\nlast line");
    host->EditorOf(document_).buffer.SetCaret({1, 4});
    host->PutClipboardText("what the user copied");
    edit_ = static_cast<std::uint32_t>(host->EditorWindowOf(document_));
  }

  void AddScript(const std::string& name, const std::string& source) {
    folder_.Write(name, source);
    host->AddFile(scriptFolder, name);
  }

  // Even runs choose the busy script, odd runs the failing one. Gives the boxes shown.
  int Run(int run) {
    if (run % 2) host->PressKey(fake::kVkDown);
    host->PressKey(fake::kVkReturn);
    const std::uint32_t* values[6] = {&zero_, &main_, &edit_, &mdi_, &zero_, &zero_};
    RunPlugin(values);
    int boxes = static_cast<int>(host->boxes.size());
    EXPECT_FALSE(host->clipboard.open) << "run " << run;
    Forget();
    return boxes;
  }

  // The fake's records, which a real host does not keep.
  void Forget() {
    host->calls.clear();
    host->boxes.clear();
    host->enableCalls.clear();
    host->focusCalls.clear();
    host->dialogTemplates.clear();
    host->patterns.clear();
    host->freedOleStrings.clear();
    host->EditorOf(document_).commands.clear();
    for (auto block = host->memory.begin(); block != host->memory.end();) {
      block = block->second.freed ? host->memory.erase(block) : std::next(block);
    }
  }

  static constexpr sys::Instance kInstance = 0x10000000;
  fake::HostGuard host;
  test::ScratchFolder folder_;
  sys::Window document_ = 0;
  std::uint32_t zero_ = 0, main_ = static_cast<std::uint32_t>(host->main), edit_ = 0,
                mdi_ = static_cast<std::uint32_t>(host->mdiClient);
};

TEST_F(SoakTest, TenThousandRunsInOneLoadKeepTheMemoryInUse) {
#ifdef QZLUA_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer has its own allocator; its leak check covers this build";
#endif
  const std::string text = host->EditorOf(document_).buffer.Text();
  for (int run = 0; run < kWarmUpRuns; ++run) Run(run);
  long inUseBefore = InUseBytes(), residentBefore = ResidentBytes();

  int boxes = 0;
  for (int run = kWarmUpRuns; run < kWarmUpRuns + kRuns; ++run) boxes += Run(run);
  long inUseAfter = InUseBytes(), residentAfter = ResidentBytes();

  std::printf("in use: %ld -> %ld bytes (%+ld); resident: %ld -> %ld KiB (%+ld KiB)\n", inUseBefore,
              inUseAfter, inUseAfter - inUseBefore, residentBefore / 1024, residentAfter / 1024,
              (residentAfter - residentBefore) / 1024);
  RecordProperty("in_use_growth_bytes", std::to_string(inUseAfter - inUseBefore));
  RecordProperty("resident_growth_bytes", std::to_string(residentAfter - residentBefore));
  EXPECT_LE(inUseAfter - inUseBefore, kInUseBound);
  EXPECT_LE(residentAfter - residentBefore, kResidentBound);

  EXPECT_EQ(boxes, kRuns / 2 * (1 + 2));  // busy: its own box; failing: its own and the error box
  EXPECT_EQ(host->EditorOf(document_).buffer.Text(), text);
  EXPECT_EQ(host->ClipboardText(), "what the user copied");
}

}  // namespace
}  // namespace qz
