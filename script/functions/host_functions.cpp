// QZ_SendMex, QZ_MsgBox, QZ_SetClipboard and QZ_GetClipboard.
//
// All arguments are read before the host or the clipboard is touched, and no
// resource is held across a Lua call: a Lua error here throws.
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/context.h"
#include "platform/system.h"
#include "script/engine/binding.h"
#include "script/engine/debug_output.h"
#include "script/engine/runaway_guard.h"
#include "script/functions/clipboard.h"
#include "script/functions/script_functions.h"
#include "script/functions/system_messages.h"

namespace qz {
namespace {

constexpr char kDefaultCaption[] = "Lua";
constexpr char kSystemMessageNotSent[] =
    "QZ_SendMex sent nothing: message %d (0x%04X) is a system message that may take an address";

// The argument's text as ArgText reads it, but Lua's own bytes, valid while the argument is
// on the stack: a copy would lie outside the script's memory cap. An empty text goes to the
// system as null: an empty caption gives the default title.
const char* ArgTextOrNull(lua_State* L, int index) {
  std::size_t length = 0;
  const char* text = lua_isstring(L, index) ? lua_tolstring(L, index, &length) : nullptr;
  return length ? text : nullptr;
}

// The script gets only 0: the debug line names the message. Out of QZ_SendMex, so that the
// send's path carries no frame for the line.
[[gnu::noinline, gnu::cold]] int RefuseSystemMessage(lua_State* L, std::int32_t message) {
  char line[120];
  std::snprintf(line, sizeof line, kSystemMessageNotSent, message, static_cast<unsigned>(message));
  WriteDebugLine(line);
  PushInteger(L, 0);
  return 1;
}

}  // namespace

// A system message that may take an address is not sent: the script's number there would
// crash the host.
int QZ_SendMex(lua_State* L) {
  int n = lua_gettop(L);
  std::int32_t message = n >= 1 ? ArgInteger(L, 1) : 0;
  std::int32_t wParam = n >= 2 ? ArgInteger(L, 2) : 0;
  std::int32_t lParam = n >= 3 ? ArgInteger(L, 3) : 0;
  if (!IsSendableToHost(static_cast<std::uint32_t>(message))) return RefuseSystemMessage(L, message);
  sys::LResult result = sys::SendMessage(hostContext.hwndMain, static_cast<std::uint32_t>(message),
                                         static_cast<std::uint32_t>(wParam), lParam);
  PushInteger(L, static_cast<std::int32_t>(result));
  return 1;
}

int QZ_MsgBox(lua_State* L) {
  int n = lua_gettop(L);
  const char* text = n >= 1 ? ArgTextOrNull(L, 1) : nullptr;
  const char* caption = n >= 2 ? ArgTextOrNull(L, 2) : kDefaultCaption;
  BoxOpen open;  // of the time the box is open, at most a second counts
  sys::MessageBox(hostContext.hwndMain, text, caption, sys::kMbOk | sys::kMbIconInformation);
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
