#include "standin/windows/editor_window.h"

#include <algorithm>
#include <string>

#include "host/edit_range.h"
#include "host/messages.h"
#include "standin/base/clipboard.h"
#include "standin/model/editor_messages.h"
#include "standin/windows/window_class.h"

namespace qzhost {
namespace {

const char kClassName[] = "QZHostEditor";
bool copyWholeLines = false;

struct Editor {
  TextBuffer* buffer;
  int top = 0;  // first line shown
  int charWidth = 8;
  int lineHeight = 16;
};

Editor* EditorOf(HWND window) {
  return reinterpret_cast<Editor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void ShowCaretAt(HWND window, Editor* e) {
  Position c = e->buffer->caret();
  RECT client;
  GetClientRect(window, &client);
  int rows = std::max(1, static_cast<int>(client.bottom / e->lineHeight));
  if (c.line < e->top) e->top = c.line;
  if (c.line >= e->top + rows) e->top = c.line - rows + 1;
  if (GetFocus() == window)
    SetCaretPos(2 + c.column * e->charWidth, (c.line - e->top) * e->lineHeight);
}

void Changed(HWND window) {
  ShowCaretAt(window, EditorOf(window));
  InvalidateRect(window, nullptr, TRUE);
}

// --- editor messages -------------------------------------------------------

LRESULT OnGetSel(HWND, Editor* e, LPARAM lParam) {
  return e->buffer->GetSel(reinterpret_cast<qz::EditRange*>(lParam));
}

LRESULT OnGetLine(Editor* e, WPARAM wParam, LPARAM lParam) {
  LongLine longLine = copyWholeLines ? LongLine::kWhole : LongLine::kCut;
  return e->buffer->GetLine(static_cast<int>(wParam), reinterpret_cast<char*>(lParam), longLine);
}

LRESULT OnReplaceText(HWND window, Editor* e, WPARAM wParam, LPARAM lParam) {
  int done = e->buffer->ReplaceRange(reinterpret_cast<const qz::EditRange*>(wParam),
                                     reinterpret_cast<const char*>(lParam));
  Changed(window);
  return done;
}

// The messages that the text model answers alone; false for any other.
bool OnTextMessage(HWND window, Editor* e, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT* result) {
  std::intptr_t answer = 0;
  if (!AnswerTextMessage(*e->buffer, message, wParam, lParam, &answer)) return false;
  if (message == qz::SETSEL || message == kMsgUndo || message == kMsgRedo) Changed(window);  // the rest only ask
  *result = answer;
  return true;
}

LRESULT OnExecuteCommand(HWND window, Editor* e, WPARAM command) {
  bool done = true;
  switch (command) {
    case kPaste: {
      if (!IsClipboardFormatAvailable(CF_TEXT)) return 0;  // nothing to paste
      e->buffer->InsertAtCaret(ClipboardText(window).value_or(""));
      break;
    }
    case kCopy: done = ReplaceClipboardText(window, e->buffer->SelectedText()); break;
    case kCut:
      done = ReplaceClipboardText(window, e->buffer->SelectedText());
      if (done) e->buffer->InsertAtCaret("");
      break;
    default: done = e->buffer->Execute(static_cast<unsigned>(command));
  }
  if (done) Changed(window);
  return done ? 1 : 0;
}

// --- user input ------------------------------------------------------------

unsigned CommandForKey(WPARAM key) {
  switch (key) {
    case VK_LEFT: return kCharLeft;
    case VK_RIGHT: return kCharRight;
    case VK_UP: return kLineUp;
    case VK_DOWN: return kLineDown;
    case VK_HOME: return kHome;
    case VK_END: return kLineEnd;
    case VK_DELETE: return kDelete;
    default: return 0;
  }
}

// Ctrl with a key: the usual editor shortcuts.
unsigned CommandForControlKey(WPARAM key) {
  switch (key) {
    case VK_HOME: return kDocumentStart;
    case VK_END: return kDocumentEnd;
    case 'V': return kPaste;
    case 'C': return kCopy;
    case 'A': return kSelectAll;
    case 'Z': return kUndo;
    case 'Y': return kRedo;
    default: return 0;
  }
}

void OnKeyDown(HWND window, Editor* e, WPARAM key) {
  unsigned command = GetKeyState(VK_CONTROL) < 0 ? CommandForControlKey(key) : 0;
  if (!command) command = CommandForKey(key);
  if (command) OnExecuteCommand(window, e, command);
}

void OnChar(HWND window, Editor* e, WPARAM ch) {
  if (ch == '\b') e->buffer->Execute(kDeleteBack);
  else if (ch == '\r') e->buffer->Execute(kNewLine);
  else if (ch >= 32 || ch == '\t') e->buffer->InsertAtCaret(std::string(1, static_cast<char>(ch)));
  else return;
  Changed(window);
}

void OnLeftButtonDown(HWND window, Editor* e, LPARAM lParam) {
  SetFocus(window);
  int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  e->buffer->SetCaret({e->top + y / e->lineHeight, (x - 2 + e->charWidth / 2) / e->charWidth});
  Changed(window);
}

void OnCreate(HWND window, const CREATESTRUCTA* create) {
  auto* e = new Editor{static_cast<TextBuffer*>(create->lpCreateParams)};
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(e));
  HDC dc = GetDC(window);
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  ReleaseDC(window, dc);
  e->charWidth = metrics.tmAveCharWidth;
  e->lineHeight = metrics.tmHeight;
}

void PaintSegment(HDC dc, int x, int y, const std::string& text, bool selected) {
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void OnPaint(HWND window, Editor* e) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  Position a = e->buffer->caret(), b = e->buffer->anchor();
  if (b.line < a.line || (b.line == a.line && b.column < a.column)) std::swap(a, b);
  RECT client;
  GetClientRect(window, &client);
  for (int l = e->top, y = 0; l < e->buffer->LineCount() && y < client.bottom;
       ++l, y += e->lineHeight) {
    const std::string& line = e->buffer->Line(l);
    int n = static_cast<int>(line.size());
    int from = l < a.line ? n : l == a.line ? std::min(a.column, n) : 0;
    int to = l < b.line ? n : l == b.line ? std::min(b.column, n) : 0;
    if (l < a.line || l > b.line) from = to = n;
    to = std::max(to, from);
    PaintSegment(dc, 2, y, line.substr(0, from), false);
    PaintSegment(dc, 2 + from * e->charWidth, y, line.substr(from, to - from), true);
    PaintSegment(dc, 2 + to * e->charWidth, y, line.substr(to), false);
  }
  EndPaint(window, &ps);
}

void OnSetFocus(HWND window, Editor* e) {
  CreateCaret(window, nullptr, 2, e->lineHeight);
  ShowCaret(window);
  ShowCaretAt(window, e);
}

void OnNcDestroy(HWND window, Editor* e) {
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  delete e;
}

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) OnCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
  Editor* e = EditorOf(window);
  if (!e) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case qz::GETSEL: return OnGetSel(window, e, lParam);
    case qz::GETLINE: return OnGetLine(e, wParam, lParam);
    case qz::REPLACETEXT: return OnReplaceText(window, e, wParam, lParam);
    case qz::EXECUTECMD: return OnExecuteCommand(window, e, wParam);
    case WM_KEYDOWN: OnKeyDown(window, e, wParam); return 0;
    case WM_CHAR: OnChar(window, e, wParam); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(window, e, lParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_SETFOCUS: OnSetFocus(window, e); return 0;
    case WM_KILLFOCUS: DestroyCaret(); return 0;
    case WM_PAINT: OnPaint(window, e); return 0;
    case WM_NCDESTROY: OnNcDestroy(window, e); return 0;
  }
  LRESULT answer = 0;
  if (OnTextMessage(window, e, message, wParam, lParam, &answer)) return answer;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void CopyWholeLines(bool whole) { copyWholeLines = whole; }

bool RegisterEditorClass(HINSTANCE instance) {
  return RegisterWindowClass(instance, kClassName, EditorProc, COLOR_WINDOW, IDC_IBEAM);
}

HWND CreateEditor(HWND parent, TextBuffer* buffer) {
  return CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                         0, 100, 100, parent, reinterpret_cast<HMENU>(qz::kEditorControlId),
                         GetModuleHandleA(nullptr), buffer);
}

}  // namespace qzhost
