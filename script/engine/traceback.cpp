#include "script/engine/traceback.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "script/engine/debug_output.h"

namespace qz {
namespace {

// A file chunk is named "@PATH"; Lua's short name may cut the path, ours keeps it whole,
// up to what a debug line can show.
std::string SourceName(const lua_Debug& ar) {
  if (ar.source[0] != '@') return ar.short_src;
  return std::string(ar.source + 1, strnlen(ar.source + 1, kDebugLineLimit));
}

std::string LevelLine(lua_State* L, lua_Debug* ar) {
  lua_getinfo(L, "Snl", ar);
  std::string line = "\t" + SourceName(*ar) + ":";
  if (ar->currentline > 0) line += std::to_string(ar->currentline) + ":";
  if (*ar->namewhat) return line + " in function '" + ar->name + "'";
  if (*ar->what == 'm') return line + " in main chunk";
  if (*ar->what == 'C' || *ar->what == 't') return line + " ?";  // unnamed, or a tail call
  return line + " in function <" + SourceName(*ar) + ":" + std::to_string(ar->linedefined) + ">";
}

// lua_getstack walks the stack from the top each time, so the depth is found by
// doubling and halving: a runaway recursion is thousands of levels deep.
int StackDepth(lua_State* L) {
  lua_Debug ar;
  int present = 0, absent = 1;
  while (lua_getstack(L, absent, &ar)) {
    present = absent;
    absent *= 2;
  }
  while (absent - present > 1) {
    int middle = present + (absent - present) / 2;
    if (lua_getstack(L, middle, &ar)) present = middle;
    else absent = middle;
  }
  return present + 1;
}

}  // namespace

std::vector<std::string> StackTraceback(lua_State* L, int first) {
  lua_Debug ar;
  int depth = StackDepth(L);
  if (lua_getstack(L, depth - 1, &ar) && lua_getinfo(L, "S", &ar) && *ar.what == 'C')
    --depth;  // the plug-in's own protected call that runs the script
  int shown = std::min(depth, first + kTracebackLevels);
  std::vector<std::string> lines{"stack traceback:"};
  for (int level = first; level < shown && lua_getstack(L, level, &ar); ++level)
    lines.push_back(LevelLine(L, &ar));
  if (int more = depth - shown; more > 0)
    lines.push_back("\t... " + std::to_string(more) + (more == 1 ? " more level" : " more levels"));
  return lines;
}

int GatherTraceback(lua_State* L) {
  auto* traceback = static_cast<std::vector<std::string>*>(lua_touserdata(L, lua_upvalueindex(1)));
  bool gathered = false;
  try {
    *traceback = StackTraceback(L, 1);  // level 0 is this handler
    gathered = true;
  } catch (const std::exception&) {  // out of memory: only Lua's own errors may cross Lua
  }
  if (!gathered) return lua_error(L);  // an error in the handler: the call gives LUA_ERRERR
  return 1;  // the message
}

}  // namespace qz
