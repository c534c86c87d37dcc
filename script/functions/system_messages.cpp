/*
 * Holds the list of message numbers below kWmUser that a script may send, and the lookup in it. A
 * number without a row is refused, so a message stays blocked until it is added here.
 */
#include "script/functions/system_messages.h"

namespace qz {

// In number order.
const NamedMessage kSendableSystemMessages[] = {
    {"WM_NULL", 0x0000},          {"WM_SETREDRAW", 0x000B},     {"WM_GETTEXTLENGTH", 0x000E},
    {"WM_CLOSE", 0x0010},         {"WM_CANCELMODE", 0x001F},    {"WM_GETFONT", 0x0031},
    {"WM_GETICON", 0x007F},       {"WM_NCHITTEST", 0x0084},     {"WM_KEYDOWN", 0x0100},
    {"WM_KEYUP", 0x0101},         {"WM_CHAR", 0x0102},          {"WM_SYSKEYDOWN", 0x0104},
    {"WM_SYSKEYUP", 0x0105},      {"WM_SYSCHAR", 0x0106},       {"WM_COMMAND", 0x0111},
    {"WM_SYSCOMMAND", 0x0112},    {"WM_CHANGEUISTATE", 0x0127}, {"WM_UPDATEUISTATE", 0x0128},
    {"WM_QUERYUISTATE", 0x0129},  {"WM_MOUSEMOVE", 0x0200},     {"WM_LBUTTONDOWN", 0x0201},
    {"WM_LBUTTONUP", 0x0202},     {"WM_LBUTTONDBLCLK", 0x0203}, {"WM_RBUTTONDOWN", 0x0204},
    {"WM_RBUTTONUP", 0x0205},     {"WM_RBUTTONDBLCLK", 0x0206}, {"WM_MBUTTONDOWN", 0x0207},
    {"WM_MBUTTONUP", 0x0208},     {"WM_MBUTTONDBLCLK", 0x0209}, {"WM_MOUSEWHEEL", 0x020A},
    {"WM_MOUSEHWHEEL", 0x020E},   {"WM_CUT", 0x0300},           {"WM_COPY", 0x0301},
    {"WM_PASTE", 0x0302},         {"WM_CLEAR", 0x0303},         {"WM_UNDO", 0x0304},
};
// Computed here because the header declares the array without a length; a new row is counted by
// itself.
const std::size_t kSendableSystemMessageCount = sizeof kSendableSystemMessages / sizeof kSendableSystemMessages[0];

// 0x000C, between rows 0x000B and 0x000E, gives false, so QZ_SendMex sends nothing and returns 0.
// IsSendableToHost passes 0x0400 and above without asking here.
bool IsSendableSystemMessage(unsigned message) {
  return IsListed(kSendableSystemMessages, kSendableSystemMessageCount, message);
}

}  // namespace qz
