// print in the stand-in host: 10,000 lines, each through the host's watch of the debug
// output and into its output pane, against the same loop printing nothing; and wine's own
// OutputDebugStringA on such a line, past the host's watch. The pair takes turns, the one
// that goes first changing each repetition.
#include <string>

#include "bench/wine/probe.h"
#include "lauxlib.h"
#include "script/engine/script_memory.h"
#include "script/libraries/libraries.h"

namespace probe {
namespace {

constexpr int kLines = 10000;
constexpr int kRepetitions = 5;
const char kPrinting[] = "for i = 1, 10000 do print('line', i) end";
const char kNothing[] = "for i = 1, 10000 do local a, b = 'line', i end";
const char kLine[] = "QZLua: line\t5000\n";  // what print hands to the debug output

int OpenBase(lua_State* L) {
  qz::OpenScriptLibraries(L, {"base"});
  return 0;
}

}  // namespace

void MeasurePrints() {
  qz::ScriptMemory memory;
  lua_State* L = memory.NewState();
  if (lua_cpcall(L, OpenBase, nullptr)) return Report("fail base library");
  InTurns(kRepetitions, 1, "prints printing=%.2f nothing=%.2f", [&](bool printing) {
    return RunMs(L, printing ? kPrinting : kNothing);
  });
  for (int r = 0; r < kRepetitions; ++r)
    Report("debugstring us=" + std::to_string(WineDebugOutputUs(kLine, kLines)));
  lua_close(L);
  Report("done");
}

}  // namespace probe
