/*
 * Echoes debug lines to stderr on request and shows them in a read-only edit control, several at a
 * time. ShowDebugOutput puts a line into the shared PaneLines and starts a timer if none is
 * running; ShowPendingLines then applies all that has gathered as one edit. Lines that come before
 * the pane exists are echoed at most, not kept.
 */
#include "standin/windows/output_pane.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "standin/model/pane_lines.h"

namespace qzhost {
namespace {

constexpr int kPaneHeight = 110;
constexpr UINT kShowAfterMs = 30;  // the lines gathered meanwhile go into the pane in one edit

HWND pane;
bool echoToStderr;
PaneLines shown;
UINT_PTR showTimer;

void CALLBACK ShowPendingLines(HWND, UINT, UINT_PTR, DWORD) {
  // SetTimer repeats, so the timer is stopped at its first tick. The zero tells ShowDebugOutput to
  // start a new one for the next line.
  KillTimer(nullptr, showTimer);
  showTimer = 0;
  PaneLines::Edit edit = shown.TakeEdit();
  // The oldest text goes first: its characters are selected from the start and replaced with
  // nothing.
  if (edit.dropFront) {
    SendMessageA(pane, EM_SETSEL, 0, static_cast<LPARAM>(edit.dropFront));
    SendMessageA(pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
  }
  // An empty selection at the end makes EM_REPLACESEL append instead of overwriting.
  int end = GetWindowTextLengthA(pane);
  SendMessageA(pane, EM_SETSEL, end, end);
  SendMessageA(pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(edit.append.c_str()));
}

}  // namespace

void CreateOutputPane(HWND main) {
  pane = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                             ES_AUTOVSCROLL,
                         0, 0, 10, kPaneHeight, main, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  SendMessageA(pane, EM_SETLIMITTEXT, 0, 0);  // PaneLines bounds it, not the control
}

int PlaceOutputPane(int width, int height) {
  // A window lower than the pane gives it everything: at height 80 the top is 0 and the pane 80
  // high.
  int top = height > kPaneHeight ? height - kPaneHeight : 0;
  MoveWindow(pane, 0, top, width, height - top, TRUE);
  return top;
}

void EchoDebugOutputToStderr() { echoToStderr = true; }

void ShowDebugOutput(const char* text) {
  if (!text) return;
  std::string_view line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (echoToStderr) {
    // The length is passed along because the trimmed view does not end at the text's terminating
    // zero.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
  }
  if (!pane) return;
  shown.Add(line);
  // Shown when this thread next takes its messages: a script that prints runs on it.
  if (!showTimer) showTimer = SetTimer(nullptr, 0, kShowAfterMs, ShowPendingLines);
}

}  // namespace qzhost
