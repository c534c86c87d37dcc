// The words of a script's first line `#!qzlua WORD...`, one row each: Lua's own
// libraries for computation (base with coroutine, string, table, math), three that
// reach beyond the script on its own say-so, each cut to what a script in a host's
// process may have: package (modules of the script folder's lib\ only), os (time, date
// and the script's own end) and io (files; no other programs); debug, reports on the
// stack that change nothing; qz, the editor library; and console, print's window. The
// word all stands for every library but console.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lua.h"

namespace qz {

struct ScriptLibrary {
  const char* name;
  lua_CFunction open;   // called with the word and the script's path
  const char* globals;  // the globals it makes, blank-separated
};
extern const ScriptLibrary kScriptLibraries[10];
constexpr char kAllWord[] = "all";

bool IsScriptLibrary(std::string_view name);
bool IsScriptWord(std::string_view word);  // a library's name, or all
std::string ScriptWordNames();  // "base string table math package os io debug qz console all"

// Opens each named library for the script at that path (package's lib\ is beside it), and
// for all every library but console; every name must be a word. Raises a Lua error when
// memory runs out, so it runs inside a protected call.
void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names,
                         const std::string& scriptPath = std::string());

// The runner's opener of a script's `#!qzlua` words (a WordOpener of script/engine/binding.h):
// an unknown word is a syntax error whose message names it and the known ones; else
// each is opened, in a protected call. Gives 0 or Lua's status, its message on top.
int OpenScriptWords(lua_State* L, std::string_view libraryLine, const std::string& path);

// What the libraries leave when a run ends: io's unfinished last line is written and
// the files a script left open are closed. Raises nothing and calls no Lua code, so it
// runs also after the user stopped the script.
void EndScriptLibraries(lua_State* L);

// The line that tells which word opens the nil global that a message of Lua's is
// about ("attempt to index global 'string' (a nil value)"); "" for any other message.
std::string LibraryHint(const std::string& message);

}  // namespace qz
