// The script loader against Lua's own luaL_loadfile on the same file; a run with the
// libraries for computation opened, and one with package, os and io, against a run with
// none; and io.write's lines to the debug output against print's.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_host.h"
#include "bench/in_turns.h"
#include "lauxlib.h"
#include "plugin/runner.h"
#include "script/engine/script_loader.h"
#include "tests/unit/scratch_folder.h"

namespace bench {
namespace {

const qz::test::ScratchFolder& Folder() {
  static const qz::test::ScratchFolder folder;
  return folder;
}

// A script of 200 ordinary lines, loaded (not run) by ours and by Lua's loader.
void LoadOursAgainstLuas(benchmark::State& state) {
  std::string source;
  for (int i = 0; i < 200; ++i)
    source += "local x" + std::to_string(i % 150) + " = QZ_GetEditLine(" + std::to_string(i) + ")\n";
  const std::string path = Folder().Write("load.lua", source);
  lua_State* L = luaL_newstate();
  auto load = [&](int (*loader)(lua_State*, const char*)) {
    if (loader(L, path.c_str())) state.SkipWithError("the script did not load");
    lua_settop(L, 0);
  };
  InTurns(state, "ours/luas", [&] { load([](lua_State* L, const char* p) { return qz::LoadScript(L, p); }); },
          [&] { load(luaL_loadfile); });
  lua_close(L);
}
BENCHMARK(LoadOursAgainstLuas)->Name("Load/ours_against_luaL_loadfile")->Unit(benchmark::kMicrosecond);

// A whole run of an empty script with `#!qzlua base string table math` against one with no line.
void RunAllLibrariesAgainstNone(benchmark::State& state) {
  BenchHost host;
  const std::string all = Folder().Write("all.lua", "#!qzlua base string table math\n");
  const std::string none = Folder().Write("none.lua", "\n");
  InTurns(state, "libraries/none", [&] { qz::ScriptRunner(all); host.Forget(); },
          [&] { qz::ScriptRunner(none); host.Forget(); });
  if (!host->boxes.empty()) state.SkipWithError("a script failed");
}
BENCHMARK(RunAllLibrariesAgainstNone)->Name("Run/all_libraries_against_none")->Unit(benchmark::kMicrosecond);

void RunPackageOsIoAgainstNone(benchmark::State& state) {
  BenchHost host;
  const std::string three = Folder().Write("three.lua", "#!qzlua package os io\n");
  const std::string none = Folder().Write("none.lua", "\n");
  InTurns(state, "package_os_io/none", [&] { qz::ScriptRunner(three); host.Forget(); },
          [&] { qz::ScriptRunner(none); host.Forget(); });
  if (!host->boxes.empty()) state.SkipWithError("a script failed");
}
BENCHMARK(RunPackageOsIoAgainstNone)->Name("Run/package_os_io_against_none")->Unit(benchmark::kMicrosecond);

// 1,000 lines of two values each, written by io.write (its lines split at the breaks) and by print.
void IoWriteAgainstPrint(benchmark::State& state) {
  BenchHost host;
  const std::string loop = "for i = 1, 1000 do ";
  const std::string write = Folder().Write("write.lua", "#!qzlua base io\n" + loop + "io.write('line ', i, '\\n') end");
  const std::string print = Folder().Write("print.lua", "#!qzlua base io\n" + loop + "print('line', i) end");
  InTurns(state, "io.write/print", [&] { qz::ScriptRunner(write); host.Forget(); },
          [&] { qz::ScriptRunner(print); host.Forget(); });
  if (!host->boxes.empty()) state.SkipWithError("a script failed");
}
BENCHMARK(IoWriteAgainstPrint)->Name("Run/io_write_against_print_1000_lines")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
