// What a run costs and what the plug-in adds to each host call, measured
// against the fake host. After the figures come the ratios:
//   - a run's fixed cost (fresh state, three constant chunks, nine functions,
//     an empty script, close) against a bare state that runs the same empty file;
//   - each line or caret function called from a Lua loop against a C++ loop
//     that sends the same messages with the same zero-filled buffer: the
//     plug-in's own overhead per call;
//   - ListScripts per name, for folders of 10, 1,000 and 10,000 names;
//   - the script loader against Lua's own luaL_loadfile on the same file, and
//     a run with all four libraries opened against a run with none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "host/context.h"
#include "host/edit_range.h"
#include "host/messages.h"
#include "lauxlib.h"
#include "platform/system.h"
#include "plugin/runner.h"
#include "plugin/script_list.h"
#include "script/binding.h"
#include "script/script_loader.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/scratch_folder.h"

namespace {

constexpr int kCallsPerBatch = 1000;
const char kLine[] = "    local text = QZ_GetEditLine(line) -- a line of ordinary length";
const char kFolder[] = "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\";

// The fake host with one document, its caret on a line of ordinary length.
class BenchHost {
 public:
  BenchHost() {
    sys::Window document = host_->AddDocument(std::string("first\r\n") + kLine + "\r\nlast");
    host_->EditorOf(document).buffer.SetCaret({1, 4});
  }
  // The fake records every message; a real host keeps nothing.
  void Forget() { host_->calls.clear(); }
  fake::Host* operator->() { return &*host_; }

 private:
  fake::HostGuard host_;
};

// Script files of the benchmarks, removed at exit.
const qz::test::ScratchFolder& BenchFolder() {
  static const qz::test::ScratchFolder folder;
  return folder;
}

const std::string& EmptyScript() {
  static const std::string path = BenchFolder().Write("empty.lua", "");
  return path;
}

// --- a run's fixed cost ------------------------------------------------------

void Run_ScriptRunner(benchmark::State& state) {
  BenchHost host;
  for (auto _ : state) {
    qz::ScriptRunner(EmptyScript());
    host.Forget();
  }
  if (!host->boxes.empty()) state.SkipWithError("the empty script failed");
}
BENCHMARK(Run_ScriptRunner)->Unit(benchmark::kMicrosecond);

void Run_BareLua(benchmark::State& state) {
  for (auto _ : state) {
    lua_State* L = luaL_newstate();
    if (luaL_loadfile(L, EmptyScript().c_str()) || lua_pcall(L, 0, 0, 0)) state.SkipWithError("failed");
    lua_close(L);
  }
}
BENCHMARK(Run_BareLua)->Unit(benchmark::kMicrosecond);

// --- the cost per call ------------------------------------------------------

void PerCall(benchmark::State& state) {
  state.counters["per_call"] =
      benchmark::Counter(kCallsPerBatch, benchmark::Counter::kIsIterationInvariantRate |
                                             benchmark::Counter::kInvert);
}

// A loop that calls one script function n times, in a state that holds the
// nine functions, as a script would; text is a line of ordinary length.
class LuaLoop {
 public:
  explicit LuaLoop(const char* call) : L(luaL_newstate()) {
    qz::InstallScriptFunctions(L);
    std::string source = std::string("local n, text = ...\nfor i = 1, n do ") + call + " end";
    loaded_ = luaL_loadbuffer(L, source.c_str(), source.size(), "loop") == 0;
  }
  ~LuaLoop() { lua_close(L); }
  LuaLoop(const LuaLoop&) = delete;
  LuaLoop& operator=(const LuaLoop&) = delete;

  bool Run(int n) {
    if (!loaded_) return false;
    lua_pushvalue(L, 1);
    lua_pushnumber(L, n);
    lua_pushstring(L, kLine);
    if (lua_pcall(L, 2, 0, 0) == 0) return true;
    lua_pop(L, 1);
    return false;
  }

 private:
  lua_State* const L;
  bool loaded_ = false;
};

// The work a call must do in any case: the same messages to the same windows.
sys::Window ActiveEditor() {
  auto child = static_cast<sys::Window>(sys::SendMessage(qz::hostContext.hwndMdiClient, qz::MDIGETACTIVE, 0, 0));
  return child ? sys::GetDlgItem(child, qz::kEditorControlId) : 0;
}

qz::EditRange Selection() {
  qz::EditRange range;
  sys::SendMessage(ActiveEditor(), qz::GETSEL, 0, reinterpret_cast<sys::LParam>(&range));
  return range;
}

char lineBuffer[qz::kLineBufferSize];

void CursorPosWork() { benchmark::DoNotOptimize(Selection()); }

void GetEditLineWork() {
  qz::EditRange caret = Selection();
  std::memset(lineBuffer, 0, sizeof lineBuffer);
  sys::SendMessage(ActiveEditor(), qz::GETLINE, static_cast<std::uint32_t>(caret.startLine),
                   reinterpret_cast<sys::LParam>(lineBuffer));
  benchmark::DoNotOptimize(std::memchr(lineBuffer, 0, sizeof lineBuffer));
}

void SetEditLineWork() {
  std::int32_t line = Selection().startLine;
  qz::EditRange range{line, 0, line, qz::kLineEndColumn, 0};
  benchmark::DoNotOptimize(sys::SendMessage(ActiveEditor(), qz::REPLACETEXT,
                                            reinterpret_cast<sys::WParam>(&range),
                                            reinterpret_cast<sys::LParam>(kLine)));
}

// Each iteration runs a batch from Lua, then the same batch of bare work from
// C++, timing each; taking turns keeps a busy or throttled machine from
// favouring one side. Counters: seconds per call of each, and their ratio.
void LuaAgainstCpp(benchmark::State& state, const char* call, void (*work)()) {
  using Clock = std::chrono::steady_clock;
  BenchHost host;
  LuaLoop loop(call);
  Clock::duration lua{}, cpp{};
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    if (!loop.Run(kCallsPerBatch)) {
      state.SkipWithError("the Lua loop failed");
      break;
    }
    lua += Clock::now() - start;
    host.Forget();
    start = Clock::now();
    for (int i = 0; i < kCallsPerBatch; ++i) work();
    cpp += Clock::now() - start;
    host.Forget();
  }
  double calls = static_cast<double>(state.iterations()) * kCallsPerBatch;
  if (calls == 0 || cpp.count() == 0) return;
  state.counters["lua"] = std::chrono::duration<double>(lua).count() / calls;
  state.counters["cpp"] = std::chrono::duration<double>(cpp).count() / calls;
  state.counters["ratio"] = std::chrono::duration<double>(lua) / std::chrono::duration<double>(cpp);
}

BENCHMARK_CAPTURE(LuaAgainstCpp, QZ_GetEditLine, "QZ_GetEditLine()", GetEditLineWork);
BENCHMARK_CAPTURE(LuaAgainstCpp, QZ_SetEditLine, "QZ_SetEditLine(text)", SetEditLineWork);
BENCHMARK_CAPTURE(LuaAgainstCpp, QZ_GetCursorPos, "QZ_GetCursorPos()", CursorPosWork);

// Lua's own cost of calling a C function that gives two numbers, with no host work.
int TwoNumbers(lua_State* L) {
  lua_pushnumber(L, 3);
  lua_pushnumber(L, 7);
  return 2;
}
void LuaCallAlone(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  qz::RegisterFunction(L, "TwoNumbers", TwoNumbers);
  const char source[] = "local n = ...\nfor i = 1, n do TwoNumbers() end";
  luaL_loadbuffer(L, source, sizeof source - 1, "loop");
  for (auto _ : state) {
    lua_pushvalue(L, 1);
    lua_pushnumber(L, kCallsPerBatch);
    lua_pcall(L, 1, 0, 0);
  }
  PerCall(state);
  lua_close(L);
}
BENCHMARK(LuaCallAlone);

// --- the listing --------------------------------------------------------------

void ListScripts(benchmark::State& state) {
  fake::HostGuard host;
  // Names in no particular order, as a file search gives them.
  for (int i = 0; i < state.range(0); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "script%05d.lua", (i * 7919) % 100000);
    host->AddFile(kFolder, name);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(qz::ListScripts(kFolder));
    host->patterns.clear();
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_name"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ListScripts)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// --- the script loader ----------------------------------------------------

// Two things timed in turns, as LuaAgainstCpp does; counters: each one's seconds and their ratio.
template <typename First, typename Second>
void InTurns(benchmark::State& state, First first, Second second) {
  using Clock = std::chrono::steady_clock;
  Clock::duration a{}, b{};
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    first();
    a += Clock::now() - start;
    start = Clock::now();
    second();
    b += Clock::now() - start;
  }
  auto n = static_cast<double>(state.iterations());
  if (n == 0 || b.count() == 0) return;
  state.counters["first"] = std::chrono::duration<double>(a).count() / n;
  state.counters["second"] = std::chrono::duration<double>(b).count() / n;
  state.counters["turns_ratio"] = std::chrono::duration<double>(a) / std::chrono::duration<double>(b);
}

// A script of 200 ordinary lines, loaded (not run) by ours and by Lua's loader.
void Load_OursAgainstLuas(benchmark::State& state) {
  std::string source;
  for (int i = 0; i < 200; ++i) source += "local x" + std::to_string(i % 150) + " = QZ_GetEditLine(" + std::to_string(i) + ")\n";
  const std::string path = BenchFolder().Write("load.lua", source);
  lua_State* L = luaL_newstate();
  auto load = [&](int (*loader)(lua_State*, const char*)) {
    if (loader(L, path.c_str())) state.SkipWithError("the script did not load");
    lua_settop(L, 0);
  };
  InTurns(state, [&] { load([](lua_State* L, const char* p) { return qz::LoadScript(L, p); }); },
          [&] { load(luaL_loadfile); });
  lua_close(L);
}
BENCHMARK(Load_OursAgainstLuas)->Unit(benchmark::kMicrosecond);

// A whole run of an empty script with `#!qzlua base string table math` against one with no line.
void Run_AllLibrariesAgainstNone(benchmark::State& state) {
  BenchHost host;
  const std::string all = BenchFolder().Write("all.lua", "#!qzlua base string table math\n");
  const std::string none = BenchFolder().Write("none.lua", "\n");
  InTurns(state, [&] { qz::ScriptRunner(all); host.Forget(); }, [&] { qz::ScriptRunner(none); host.Forget(); });
  if (!host->boxes.empty()) state.SkipWithError("a script failed");
}
BENCHMARK(Run_AllLibrariesAgainstNone)->Unit(benchmark::kMicrosecond);

// --- the ratios ---------------------------------------------------------------

// The console report, keeping each benchmark's real time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median counts; a single run counts as it is.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      std::string name = run.run_name.str();
      if (!median && medians_.count(name)) continue;
      if (median) medians_.insert(name);
      times_[name] = run.GetAdjustedRealTime() * UnitsPerNanosecond(run.time_unit);
      auto ratio = run.counters.find("ratio");
      if (ratio != run.counters.end()) ratios_[name] = ratio->second.value;
      auto turns = run.counters.find("turns_ratio");
      if (turns != run.counters.end()) turns_[name] = turns->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nRatios (real time)\n");
    Ratio("a run's fixed cost: ScriptRunner / bare Lua state", "Run_ScriptRunner", "Run_BareLua", "");
    for (const auto& [name, ratio] : ratios_) {
      std::string label = name.substr(name.find('/') + 1) + ": Lua loop / C++ loop";
      std::printf("  %-56s %8.2f  (target <= 1.3)\n", label.c_str(), ratio);
    }
    Ratio("ListScripts: 1,000 names / 10 names", "ListScripts/1000", "ListScripts/10", "");
    Ratio("ListScripts: 10,000 names / 1,000 names", "ListScripts/10000", "ListScripts/1000", "");
    Turns("script loader / luaL_loadfile, the same 200 lines", "Load_OursAgainstLuas");
    Turns("a run with the four libraries / a run with none", "Run_AllLibrariesAgainstNone");
  }

 private:
  static double UnitsPerNanosecond(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }

  void Ratio(const char* label, const std::string& top, const std::string& bottom, const char* note) const {
    auto a = times_.find(top), b = times_.find(bottom);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;  // filtered out
    std::printf("  %-56s %8.2f%s\n", label, a->second / b->second, note);
  }

  void Turns(const char* label, const std::string& name) const {
    auto found = turns_.find(name);
    if (found != turns_.end()) std::printf("  %-56s %8.2f\n", label, found->second);
  }

  std::map<std::string, double> times_, ratios_, turns_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
