// QZ_SendMex, QZ_MsgBox, QZ_SetClipboard and QZ_GetClipboard.
//
// All arguments are read before the host or the clipboard is touched, and no
// resource is held across a Lua call: a Lua error here throws.
#include <cstdint>
#include <string>

#include "host/context.h"
#include "platform/system.h"
#include "script/engine/binding.h"
#include "script/engine/runaway_guard.h"
#include "script/functions/clipboard.h"
#include "script/functions/script_functions.h"

namespace qz {
namespace {

constexpr char kDefaultCaption[] = "Lua";

// An empty text goes to the system as null: an empty caption gives the default title.
const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

int QZ_SendMex(lua_State* L) {
  int n = lua_gettop(L);
  std::int32_t message = n >= 1 ? ArgInteger(L, 1) : 0;
  std::int32_t wParam = n >= 2 ? ArgInteger(L, 2) : 0;
  std::int32_t lParam = n >= 3 ? ArgInteger(L, 3) : 0;
  sys::LResult result = sys::SendMessage(hostContext.hwndMain, static_cast<std::uint32_t>(message),
                                         static_cast<std::uint32_t>(wParam), lParam);
  PushInteger(L, static_cast<std::int32_t>(result));
  return 1;
}

int QZ_MsgBox(lua_State* L) {
  int n = lua_gettop(L);
  std::string text = n >= 1 ? ArgText(L, 1) : std::string();
  std::string caption = n >= 2 ? ArgText(L, 2) : std::string(kDefaultCaption);
  StopwatchPaused open;  // of the time the box is open, at most a second counts
  sys::MessageBox(hostContext.hwndMain, TextOrNull(text), TextOrNull(caption),
                  sys::kMbOk | sys::kMbIconInformation);
  return 0;
}

int QZ_SetClipboard(lua_State* L) {
  int n = lua_gettop(L);
  std::string_view text = PushJoinedArgTexts(L, n, "\r");  // a carriage return alone, no line feed
  PushInteger(L, static_cast<std::int32_t>(SetClipboardText(text)));
  return 1;
}

int QZ_GetClipboard(lua_State* L) {
  PushText(L, GetClipboardText());
  return 1;
}

}  // namespace qz
