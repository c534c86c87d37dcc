// Arbitrary and mutated Lua source run by the ScriptRunner against the fake
// host, with a document open so that all nine functions reach it, or with the
// clipboard held open, no active document or no memory to be had. Precompiled
// chunks are fed too: the loader must refuse them wherever they start. No crash,
// no leak, the state closed, the clipboard never left open, no block lost.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/lua_budget.h"
#include "plugin/runner.h"
#include "script/engine/script_loader.h"
#include "tests/fake/fake_host.h"

namespace {

// One file per process, written for each input and removed after its run
// (libFuzzer leaves without running atexit handlers).
const std::string& ScriptPath() {
  static const std::string path = "/dev/shm/qzlua-fuzz-" + std::to_string(getpid()) + ".lua";
  return path;
}

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Which host the input meets, fixed by its bytes so that a failure replays.
enum class Setting { kNormal, kClipboardHeldOpen, kNoActiveDocument, kNoMemoryNoClipboardText };

Setting SettingFor(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return static_cast<Setting>(hash % 4);
}

void OpenDocument(fake::Host& host, Setting setting) {
  sys::Window document = host.AddDocument("first line\r\n\tsecond line\r\n\r\nlast");
  host.EditorOf(document).buffer.SetCaret({1, 3});
  if (setting != Setting::kNoMemoryNoClipboardText) {
    host.PutClipboardText("clip");
    host.AddClipboardData(13, std::string("c\0l\0i\0p\0\0\0", 10));  // its Unicode form
    host.AddClipboardHandle(2, 0xB17);  // a bitmap: no memory block, so not kept
  }
  // The runaway guard is the instruction budget: five seconds pass at each of its
  // looks at the clock, so it asks after two thousand instructions, and hears Yes.
  host.tickStep = 5000;
  host.onMessageBox = [](const fake::ShownBox& box) { return box.style & sys::kMbYesNo ? sys::kIdYes : 1; };
  switch (setting) {
    case Setting::kClipboardHeldOpen: host.clipboard.heldOpenBy = host.main; break;
    case Setting::kNoActiveDocument: host.activeChild = 0; break;
    case Setting::kNoMemoryNoClipboardText: host.failAlloc = true; break;
    default: break;
  }
}

// A script that asks for io may write any file of the machine: the fuzzer leaves it out.
bool OpensIo(const std::uint8_t* data, std::size_t size) {
  std::string start(reinterpret_cast<const char*>(data), size);
  if (start.rfind("\xEF\xBB\xBF", 0) == 0) start.erase(0, 3);
  std::vector<std::string> words;
  if (!qz::ReadLibraryLine(start.substr(0, start.find('\n')), &words)) return false;
  for (const std::string& word : words) {
    if (word == "io") return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (OpensIo(data, size)) return 0;
  {
    std::ofstream file(ScriptPath(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  fake::HostGuard host;
  OpenDocument(*host, SettingFor(data, size));
  qz::ScriptRunner(ScriptPath());
  std::remove(ScriptPath().c_str());
  qzfuzz::RequireAllStatesClosed();
  if (host->clipboard.open) Fail("clipboard left open");
  if (host->LiveBlocksNotOnClipboard() != 0) Fail("memory block neither freed nor on the clipboard");
  return 0;
}
