// The per-call comparison in the stand-in host's real windows, and where a run's set-up
// goes.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/per_call.h"
#include "bench/wine/probe.h"
#include "host/line_blocks.h"
#include "host/messages.h"
#include "plugin/script_list.h"
#include "script/engine/binding.h"
#include "script/engine/script_loader.h"
#include "script/engine/script_memory.h"
#include "script/functions/clipboard.h"
#include "script/functions/constants.h"
#include "script/functions/script_functions.h"

namespace probe {
namespace {

constexpr int kCallsPerBatch = 20;
constexpr int kBatchesPerRepetition = 10;
constexpr int kRepetitions = 15;
constexpr int kSetUpRepetitions = 30;
const char kProbeScript[] = "probe.lua";  // the folder's only script, which bench/wine/run.py writes

// One line per repetition: microseconds per call of each side, the sides taking turns
// in rotating order batch by batch.
void CompareCase(const bench::CallCase& c) {
  bench::CaseSides sides(c);
  for (int s = 0; s < bench::kSideCount; ++s) sides.Run(static_cast<bench::Side>(s), kCallsPerBatch);  // warm
  for (int r = 0; r < kRepetitions; ++r) {
    double spent[bench::kSideCount] = {};
    for (int b = 0; b < kBatchesPerRepetition; ++b) {
      for (int k = 0; k < bench::kSideCount; ++k) {
        auto side = static_cast<bench::Side>((r * kBatchesPerRepetition + b + k) % bench::kSideCount);
        long long start = Clock();
        if (!sides.Run(side, kCallsPerBatch)) return Report(std::string("fail ") + c.function + " loop");
        spent[side] += Microseconds(start, Clock());
      }
    }
    char line[160];
    double calls = kCallsPerBatch * kBatchesPerRepetition;
    std::snprintf(line, sizeof line, "calls %s cpp=%.3f minimal=%.3f plugin=%.3f", c.function,
                  spent[bench::kCppLoop] / calls, spent[bench::kMinimalBinding] / calls,
                  spent[bench::kPluginFunction] / calls);
    Report(line);
  }
}

// A run's line block: made at its first GETLINE, then a copy of a 1 MiB line into it as a
// whole-copying editor makes, its pages given back, and the block released at the run's end.
struct LineBlockTimes {
  bool made;
  double make, copy, giveBack, release;
};

LineBlockTimes MeasureLineBlock() {
  long long t0 = Clock();
  char* block = qz::LineBlockAt(0);
  long long t1 = Clock();
  if (!block) return LineBlockTimes{false, 0, 0, 0, 0};
  std::memset(block + qz::kLineBufferSize, 'y', std::size_t{1} << 20);
  long long t2 = Clock();
  qz::ForgetLongLine(block);
  long long t3 = Clock();
  qz::ReleaseLineBlocks();
  long long t4 = Clock();
  return LineBlockTimes{true, Microseconds(t0, t1), Microseconds(t1, t2), Microseconds(t2, t3),
                        Microseconds(t3, t4)};
}

// The run's steps after the key, one by one, each timed: the folder's listing, the state,
// the constant tables, the functions, loading the file, and running it up to the end of
// its first call.
void MeasureSetUp(const std::string& folder) {
  std::string script = folder + kProbeScript;
  for (int r = 0; r < kSetUpRepetitions; ++r) {
    long long listed = Clock();
    qz::ScriptList list = qz::ListScripts(folder);
    long long t0 = Clock();
    qz::ScriptMemory memory;
    lua_State* L = memory.NewState();  // the script's own capped heap, as the runner makes it
    long long t1 = Clock();
    qz::InstallConstantTables(L);
    long long t2 = Clock();
    qz::InstallScriptFunctions(L);
    long long t3 = Clock();
    int loaded = qz::LoadScript(L, script);
    long long t4 = Clock();
    int ran = loaded == 0 ? lua_pcall(L, 0, 0, 0) : loaded;
    long long t5 = Clock();
    lua_close(L);
    long long t6 = Clock();
    LineBlockTimes lines = MeasureLineBlock();
    char line[300];
    std::snprintf(line, sizeof line, "setup list=%.1f state=%.1f tables=%.1f functions=%.1f file=%.1f call=%.1f close=%.1f"
                  " block=%.1f copy=%.1f giveback=%.1f release=%.1f status=%d",
                  Microseconds(listed, t0), Microseconds(t0, t1), Microseconds(t1, t2), Microseconds(t2, t3), Microseconds(t3, t4),
                  Microseconds(t4, t5), Microseconds(t5, t6), lines.make, lines.copy, lines.giveBack, lines.release,
                  list.size() == 1 && lines.made ? ran : -1);
    Report(line);
  }
}

}  // namespace

void MeasureCalls(const std::string& folder) {
  RestoreImports();
  qz::SetClipboardText("held before the script");
  MeasureSetUp(folder);
  for (const bench::CallCase& c : bench::kCallCases) CompareCase(c);
  MeasureProtections();
  MeasureQz();
  MeasureChoose();
  Report("done");
}

}  // namespace probe
