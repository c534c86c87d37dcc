/*
 * Does the host work of each measured function from plain C++, through a thin Lua binding and
 * through the plug-in's own function. The first two share the helpers below, so they differ only
 * by the trip through Lua. LuaLoop compiles a case's call into a loop once and runs it for a given
 * count; CaseSides::Run picks the side. The helpers take their windows from qz::hostContext, which
 * must be filled in before a loop runs.
 */
#include "bench/per_call.h"

#include <cstring>

#include "host/context.h"
#include "host/edit_range.h"
#include "host/messages.h"
#include "lauxlib.h"
#include "platform/system.h"
#include "script/engine/binding.h"
#include "script/functions/script_functions.h"

namespace bench {

const char kLine[] = "    local text = QZ_GetEditLine(line) -- a line of ordinary length";
const char* const kSideNames[kSideCount] = {"C++ loop", "minimal binding", "plug-in"};

namespace {

// QZ_Type pastes a short word: a long text would make the line, and every later paste, grow fast.
const char kWord[] = "word ";
constexpr unsigned kWmNull = 0;  // a message every window answers at once

// --- the system calls each function must make, from C++ ---------------------

sys::Window Editor() {
  // The active child is asked for on each call, so ReplaceCaretLine, which needs the editor twice,
  // sends this query twice.
  auto child = static_cast<sys::Window>(sys::SendMessage(qz::hostContext.hwndMdiClient, qz::MDIGETACTIVE, 0, 0));
  return sys::GetDlgItem(child, qz::kEditorControlId);
}

qz::EditRange Selection() {
  qz::EditRange range;
  sys::SendMessage(Editor(), qz::GETSEL, 0, reinterpret_cast<sys::LParam>(&range));
  return range;
}

// The bytes read and room behind them for the ordinary lines measured; only the bytes read
// are zero-filled.
char lineBlock[qz::kLineBufferSize + (1 << 20)];

std::size_t ReadCaretLine() {
  std::int32_t line = Selection().startLine;
  // The zeros end the text even if the message writes no terminator; strnlen then stops at the
  // first one, or at kLineBufferSize when the text fills that much.
  std::memset(lineBlock, 0, qz::kLineBufferSize);
  sys::SendMessage(Editor(), qz::GETLINE, static_cast<std::uint32_t>(line), reinterpret_cast<sys::LParam>(lineBlock));
  return strnlen(lineBlock, qz::kLineBufferSize);
}

sys::LResult ReplaceCaretLine(const char* text) {
  std::int32_t line = Selection().startLine;
  qz::EditRange range{line, 0, line, qz::kLineEndColumn, 0};
  return sys::SendMessage(Editor(), qz::REPLACETEXT, reinterpret_cast<sys::WParam>(&range),
                          reinterpret_cast<sys::LParam>(text));
}

sys::LResult SendToMain(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  return sys::SendMessage(qz::hostContext.hwndMain, message, wParam, lParam);
}

constexpr unsigned kBlockFlags = sys::kGmemMoveable | sys::kGmemDdeShare;

// The block comes back unlocked and is the caller's until SetClipboardData hands it to the system.
sys::GlobalHandle BlockWith(const void* bytes, std::size_t size) {
  sys::GlobalHandle block = sys::GlobalAlloc(kBlockFlags, size);
  std::memcpy(sys::GlobalLock(block), bytes, size);
  sys::GlobalUnlock(block);
  return block;
}

// The clipboard is copied format by format, takes the text, is pasted and gets every
// format back. The benchmarks' clipboard holds memory formats only, so all are copied.
void TypeByClipboard(const char* text, std::size_t length) {
  struct Saved {
    unsigned format;
    sys::GlobalHandle block;
  } saved[32];
  int count = 0;
  sys::OpenClipboard(0);
  // Format 0 starts the walk and a returned 0 ends it; the count keeps the writes inside saved.
  for (unsigned format = sys::EnumClipboardFormats(0); format && count < 32;
       format = sys::EnumClipboardFormats(format)) {
    sys::GlobalHandle data = sys::GetClipboardData(format);
    std::size_t size = sys::GlobalSize(data);
    const void* bytes = sys::GlobalLock(data);
    // A copy is kept because the clipboard owns the handle and EmptyClipboard frees its memory.
    saved[count++] = {format, BlockWith(bytes, size)};
    sys::GlobalUnlock(data);
  }
  sys::CloseClipboard();
  sys::GlobalHandle typed = BlockWith(text, length + 1);  // its zero too
  sys::OpenClipboard(0);
  sys::EmptyClipboard();
  sys::SetClipboardData(sys::kClipboardText, typed);
  sys::CloseClipboard();
  // SendMessage returns after the window has handled the paste, so the old formats are put back
  // only then.
  sys::SendMessage(qz::hostContext.hwndEdit, qz::EXECUTECMD, qz::PASTE, 0);
  sys::OpenClipboard(0);
  sys::EmptyClipboard();
  for (int i = 0; i < count; ++i) sys::SetClipboardData(saved[i].format, saved[i].block);
  sys::CloseClipboard();
}

// --- the C++ loop's bodies ----------------------------------------------------

void CursorPosCpp() {
  qz::EditRange range = Selection();
  // The empty asm takes the values as inputs, so the optimizer must compute them, yet it adds no
  // instruction of its own.
  asm volatile("" : : "r"(range.startLine), "r"(range.startColumn));
}
void GetEditLineCpp() {
  std::size_t length = ReadCaretLine();
  asm volatile("" : : "r"(length));
}
void SetEditLineCpp() {
  sys::LResult result = ReplaceCaretLine(kLine);
  asm volatile("" : : "r"(result));
}
void SendMexCpp() {
  sys::LResult result = SendToMain(kWmNull, 1, 2);
  asm volatile("" : : "r"(result));
}
void TypeCpp() { TypeByClipboard(kWord, sizeof kWord - 1); }

// --- the minimal bindings -----------------------------------------------------

int MinimalGetCursorPos(lua_State* L) {
  qz::EditRange range = Selection();
  // Lua gets the results in push order: column first, then line.
  lua_pushnumber(L, range.startColumn);
  lua_pushnumber(L, range.startLine);
  return 2;
}

int MinimalGetEditLine(lua_State* L) {
  std::size_t length = ReadCaretLine();
  // Lua copies the bytes into its own string, so the next call may overwrite lineBlock.
  lua_pushlstring(L, lineBlock, length);
  return 1;
}

int MinimalSetEditLine(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(ReplaceCaretLine(lua_tostring(L, 1))));
  return 1;
}

int MinimalSendMex(lua_State* L) {
  auto message = static_cast<std::uint32_t>(lua_tonumber(L, 1));
  auto wParam = static_cast<std::uint32_t>(lua_tonumber(L, 2));
  auto lParam = static_cast<std::int32_t>(lua_tonumber(L, 3));
  lua_pushnumber(L, static_cast<lua_Number>(SendToMain(message, wParam, lParam)));
  return 1;
}

int MinimalType(lua_State* L) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  TypeByClipboard(text, length);
  return 0;
}

}  // namespace

// The call text must use the name in the first field, since the minimal binding is registered
// under it.
const CallCase kCallCases[kCallCaseCount] = {
    {"QZ_GetCursorPos", "QZ_GetCursorPos()", MinimalGetCursorPos, CursorPosCpp},
    {"QZ_GetEditLine", "QZ_GetEditLine()", MinimalGetEditLine, GetEditLineCpp},
    {"QZ_SetEditLine", "QZ_SetEditLine(text)", MinimalSetEditLine, SetEditLineCpp},
    {"QZ_SendMex", "QZ_SendMex(0, 1, 2)", MinimalSendMex, SendMexCpp},
    {"QZ_Type", "QZ_Type(\"word \")", MinimalType, TypeCpp},
};

LuaLoop::LuaLoop(const CallCase& c, Side side) : L(luaL_newstate()) {
  qz::InstallScriptFunctions(L);  // a script's globals either way
  // Replaces the plug-in's global of the same name, so both sides run the same Lua source.
  if (side == kMinimalBinding) lua_register(L, c.function, c.minimal);
  std::string source = std::string("local n, text = ...\nfor i = 1, n do ") + c.call + " end";
  loaded_ = luaL_loadbuffer(L, source.c_str(), source.size(), "loop") == 0;
}

LuaLoop::~LuaLoop() { lua_close(L); }

bool LuaLoop::Run(int n) {
  if (!loaded_) return false;
  // lua_pcall consumes the function and its arguments, so a copy is called and the chunk stays at
  // index 1.
  lua_pushvalue(L, 1);
  lua_pushnumber(L, n);
  lua_pushstring(L, kLine);
  if (lua_pcall(L, 2, 0, 0) == 0) return true;
  lua_pop(L, 1);
  return false;
}

bool CaseSides::Run(Side side, int n) {
  switch (side) {
    case kCppLoop:
      for (int i = 0; i < n; ++i) case_.cpp();
      return true;
    case kMinimalBinding: return minimal_.Run(n);
    default: return plugin_.Run(n);
  }
}

}  // namespace bench
