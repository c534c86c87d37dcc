// A Lua state with the nine script functions over a fresh fake host, and a way
// to call them from Lua source and see what they gave back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/context.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "script/engine/binding.h"
#include "script/functions/script_functions.h"
#include "script/libraries/qz_library.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/lua_fixture.h"

namespace qz::test {

// A result as text: numbers in Lua's own form, strings quoted, booleans as themselves,
// others by type name.
inline std::string Describe(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNUMBER: {
      lua_pushvalue(L, index);
      std::string text = lua_tostring(L, -1);
      lua_pop(L, 1);
      return text;
    }
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return "'" + std::string(text, length) + "'";
    }
    default:
      return lua_typename(L, lua_type(L, index));
  }
}

class ScriptFunctionTest : public ::testing::Test {
 protected:
  ScriptFunctionTest() { InstallScriptFunctions(lua); }

  // Evaluates a Lua expression list, e.g. "QZ_GetCursorPos()", and describes every result.
  std::vector<std::string> Call(const std::string& expressions) {
    std::string chunk = "return " + expressions;
    int base = lua_gettop(lua);
    if (luaL_loadbuffer(lua, chunk.c_str(), chunk.size(), "test") || lua_pcall(lua, 0, LUA_MULTRET, 0)) {
      std::string error = Describe(lua, -1);
      lua_settop(lua, base);
      ADD_FAILURE() << chunk << ": " << error;
      return {};
    }
    std::vector<std::string> results;
    for (int i = base + 1; i <= lua_gettop(lua); ++i) results.push_back(Describe(lua, i));
    lua_settop(lua, base);
    return results;
  }

  fake::HostGuard host;  // first: it sets the host context
  LuaState lua;
};

inline constexpr char kEightLines[] =
    "line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7";

// The script functions over one document of those eight lines; a test sets its caret or
// selection.
class EightLineDocumentTest : public ScriptFunctionTest {
 protected:
  EightLineDocumentTest() { buffer().SetText(kEightLines); }
  fake::Editor& editor() { return host->EditorOf(document); }
  qzhost::TextBuffer& buffer() { return editor().buffer; }

  fake::Window document = host->AddDocument();
};

// The same with Lua's base library (for finalizers and pcall) and qz open beside the nine
// functions.
class QzDocumentTest : public EightLineDocumentTest {
 protected:
  QzDocumentTest() {
    lua_pushcfunction(lua, luaopen_base);
    lua_call(lua, 0, 0);
    lua_pushcfunction(lua, OpenQzLibrary);
    lua_pushstring(lua, "qz");
    lua_call(lua, 1, 0);
  }

  // The error that a chunk raises, "" when it runs through.
  std::string Error(const std::string& chunk) {
    if (luaL_loadbuffer(lua, chunk.c_str(), chunk.size(), "=test") == 0 && lua_pcall(lua, 0, 0, 0) == 0)
      return "";
    std::string message = lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "(not a text)";
    lua_pop(lua, 1);
    return message;
  }
};

using Results = std::vector<std::string>;

}  // namespace qz::test
