#include "script/engine/guarded.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "script/engine/binding.h"
#include "script/functions/script_functions.h"
#include "script/libraries/libraries.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/lua_fixture.h"

namespace qz {
namespace {

// A host call that throws, as the functions' own text building does when memory runs out:
// inside a coroutine, outside one, and through coroutine.wrap. Without a real error object
// the coroutine's resume would give the script a freed stack slot (ASan sees it).
TEST(Guarded, AForeignExceptionIsALuaErrorWithARealMessage) {
  struct Row {
    const char* what;
    std::function<void()> thrower;
    int code;               // of the run outside a coroutine
    const char* message;
  };
  const Row rows[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, kMemoryError, "not enough memory"},
      {"another exception", [] { throw std::length_error("too long"); }, kRunError, "too long"},
  };
  const char* inCoroutines[] = {
      "ok, message = coroutine.resume(coroutine.create(function() QZ_SendMex(0) end))",
      "ok, message = pcall(coroutine.wrap(function() QZ_SendMex(0) end))",
      "ok, message = coroutine.resume(coroutine.create(function()"
      "  return select(2, coroutine.resume(coroutine.create(function() QZ_GetCursorPos() end))) end))"
      "ok = false",
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fake::HostGuard host;
    host->AddDocument("text");
    host->onSend = [&](fake::Window, unsigned) { row.thrower(); };
    for (const char* script : inCoroutines) {
      SCOPED_TRACE(script);
      test::LuaState L;
      OpenScriptLibraries(L, {"base"});
      InstallScriptFunctions(L);
      ASSERT_EQ(RunChunk(L, script), kRunOk) << lua_tostring(L, -1);
      lua_getglobal(L, "ok");
      EXPECT_FALSE(lua_toboolean(L, -1));
      lua_getglobal(L, "message");
      ASSERT_EQ(lua_type(L, -1), LUA_TSTRING);
      EXPECT_EQ(std::string(lua_tostring(L, -1)), row.message);
    }
    test::LuaState L;
    InstallScriptFunctions(L);
    EXPECT_EQ(RunChunk(L, "QZ_SendMex(0)"), row.code);
    ASSERT_EQ(lua_type(L, -1), LUA_TSTRING);
    EXPECT_EQ(std::string(lua_tostring(L, -1)), row.message);
  }
}

}  // namespace
}  // namespace qz
