#include "standin/output_pane.h"

#include <cstdio>
#include <string>

namespace qzhost {
namespace {

constexpr int kPaneHeight = 110;

HWND pane;
bool echoToStderr;

}  // namespace

void CreateOutputPane(HWND main) {
  pane = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                             ES_AUTOVSCROLL,
                         0, 0, 10, kPaneHeight, main, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  SendMessageA(pane, EM_SETLIMITTEXT, 0, 0);  // no limit: a long session keeps every line
}

// A height of 600 gives top 490 and the full 110 for the pane; at 80 the pane takes it all and 0
// is left.
int PlaceOutputPane(int width, int height) {
  int top = height > kPaneHeight ? height - kPaneHeight : 0;
  MoveWindow(pane, 0, top, width, height - top, TRUE);
  return top;
}

void EchoDebugOutputToStderr() { echoToStderr = true; }

void ShowDebugOutput(const char* text) {
  if (!text) return;
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (echoToStderr) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
  if (!pane) return;
  int end = GetWindowTextLengthA(pane);
  SendMessageA(pane, EM_SETSEL, end, end);
  SendMessageA(pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((line + "\r\n").c_str()));
}

}  // namespace qzhost
