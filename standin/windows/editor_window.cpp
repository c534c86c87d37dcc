/*
 * Turns window messages into calls on a TextBuffer and draws what the buffer then holds.
 * EditorProc finds the window's Editor record and sends host messages, keys, mouse and scrolling
 * to their handlers, and leaves further text messages to the model. The buffer holds the text,
 * selection, view and tab size; the window adds only the character size and the scroll bars. A
 * handler that changes the buffer ends in Changed, which moves the caret and asks for a repaint,
 * and the paint brings the scroll bars up to date.
 */
#include "standin/windows/editor_window.h"

#include <algorithm>
#include <string>

#include "host/edit_range.h"
#include "host/messages.h"
#include "standin/base/clipboard.h"
#include "standin/base/log.h"
#include "standin/model/editor_commands.h"
#include "standin/model/editor_messages.h"
#include "standin/windows/editor_dialogs.h"
#include "standin/windows/window_class.h"

namespace qzhost {
namespace {

const char kClassName[] = "QZHostEditor";
// One switch for all editors. It is read at each GETLINE, so a change also reaches windows already
// open.
bool copyWholeLines = false;

constexpr int kMargin = 2;       // pixels left of the first column
constexpr int kWheelLines = 3;   // lines a notch of the mouse wheel scrolls

// Made on WM_NCCREATE and deleted on WM_NCDESTROY. The buffer belongs to the document and is not
// deleted with it.
struct Editor {
  TextBuffer* buffer;  // with the part of it in view and the tab size
  int charWidth = 8;
  int lineHeight = 16;
};

Editor* EditorOf(HWND window) {
  return reinterpret_cast<Editor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// --- the view: tabs to their stops, the lines and columns shown ------------
// The model keeps the view (its first line and column, in columns as shown) and the tab
// size, and scrolls it to the caret; the window draws it and tells it what fits.

std::string Expanded(const Editor* e, const std::string& line) {
  // Builds the line as drawn, one character for each view column. With tab size 4, "ab", a tab and
  // "c" become "ab", two spaces and "c", so a view column can serve as an index into the result.
  int tab = e->buffer->TabSize();
  std::string shown;
  for (char c : line) {
    if (c == '\t') shown.resize(NextViewColumn(static_cast<int>(shown.size()), c, tab), ' ');
    else shown += c;
  }
  return shown;
}

struct Extent {
  int rows, columns;  // whole ones that fit, at least 1
};

Extent ViewExtent(HWND window, const Editor* e) {
  RECT client;
  GetClientRect(window, &client);
  // Only whole rows count, but at least 1, so a page never becomes zero in a tiny window. A client
  // area 642 pixels wide with characters of 8 gives (642 - 2) / 8 = 80 columns.
  return {std::max(1, static_cast<int>(client.bottom / e->lineHeight)),
          std::max(1, static_cast<int>((client.right - kMargin) / e->charWidth))};
}

void PlaceCaret(HWND window, const Editor* e) {
  // A message queue has a single caret, so an editor without the focus must not move it: it may be
  // standing in another window.
  if (GetFocus() != window) return;
  Position c = e->buffer->caret();
  const View& view = e->buffer->view();
  // The column in the text and the column on screen differ after a tab, so it is converted before
  // the view's left edge is taken off.
  int column = e->buffer->ViewColumn(c.line, c.column);
  SetCaretPos(kMargin + (column - view.left) * e->charWidth, (c.line - view.top) * e->lineHeight);
}

// To be called after any change to the buffer or its view, since the buffer cannot repaint the
// window itself.
void Changed(HWND window) {
  PlaceCaret(window, EditorOf(window));
  InvalidateRect(window, nullptr, TRUE);
}

// The scroll bars as the view stands, whatever moved it; called on every paint, which any
// change of the view asks for. A range always holds the view, past the text's end included.
void FollowView(HWND window, const Editor* e) {
  Extent fits = ViewExtent(window, e);
  const View& view = e->buffer->view();
  // SIF_DISABLENOSCROLL greys out a bar that is not needed instead of hiding it, so the client
  // area does not change size as the text grows.
  SCROLLINFO bar{sizeof bar, SIF_ALL | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  // For 100 lines and 20 rows at top 0 this is 99, which lets the bar reach 99 - 20 + 1 = 80. At
  // top 95 it grows to 114, so that 95 is still a valid position.
  bar.nMax = std::max(e->buffer->LineCount(), view.top + fits.rows) - 1;
  bar.nPage = fits.rows;
  bar.nPos = view.top;
  SetScrollInfo(window, SB_VERT, &bar, TRUE);
  bar.nMax = std::max(e->buffer->WidestLine(), view.left + fits.columns) - 1;
  bar.nPage = fits.columns;
  bar.nPos = view.left;
  SetScrollInfo(window, SB_HORZ, &bar, TRUE);
}

// A scroll bar moved by the user: the new first line or column.
int Scrolled(HWND window, int bar, WPARAM request, int now, int page) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window, bar, &info);
  // The greatest position the bar can take, the reverse of the sum in FollowView: range end 99 and
  // page 20 give 80.
  int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  switch (LOWORD(request)) {
    case SB_LINEUP: return std::max(0, now - 1);
    case SB_LINEDOWN: return std::min(last, now + 1);
    case SB_PAGEUP: return std::max(0, now - page);
    case SB_PAGEDOWN: return std::min(last, now + page);
    case SB_THUMBTRACK:
    // Taken from the scroll info because the message itself carries only 16 bits of the position,
    // too few for a very long text.
    case SB_THUMBPOSITION: return info.nTrackPos;
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return now;
  }
}

void ScrollTo(HWND window, Editor* e, int top, int left) {
  const View& view = e->buffer->view();
  // Nothing moved, for example at either end of the range, so no repaint is asked for.
  if (top == view.top && left == view.left) return;
  e->buffer->SetTop(top);
  e->buffer->SetLeft(left);
  Changed(window);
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
  // Both parameters are pointers used as they come, so the sender must be in this process and keep
  // them valid until the call returns.
  int done = e->buffer->ReplaceRange(reinterpret_cast<const qz::EditRange*>(wParam),
                                     reinterpret_cast<const char*>(lParam));
  Changed(window);
  return done;
}

// The messages that the text model answers alone; false for any other.
bool OnTextMessage(HWND window, Editor* e, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT* result) {
  std::intptr_t answer = 0;
  bool changed = false;
  // On false, result is left alone and EditorProc passes the message to the default procedure.
  if (!AnswerTextMessage(*e->buffer, message, wParam, lParam, &answer, &changed)) return false;
  // Queries leave the flag false, so reading the text causes no repaint.
  if (changed) Changed(window);
  *result = answer;
  return true;
}

// The system's clipboard for the model's cut, copy and paste.
class WindowClipboard : public Clipboard {
 public:
  explicit WindowClipboard(HWND owner) : owner_(owner) {}
  std::optional<std::string> Text() override { return ClipboardText(owner_); }
  bool Put(const std::string& text) override { return ReplaceClipboardText(owner_, text); }

 private:
  HWND owner_;
};

LRESULT OnExecuteCommand(HWND window, Editor* e, WPARAM wParam, LPARAM argument) {
  unsigned command = static_cast<unsigned>(wParam);
  if (!IsCarriedOut(command)) {  // the model answers it 0, and a repeat count is used up on it
    const char* name = CommandName(command);
    Log("host ignored editor command " + (name ? std::string(name) : Dec(static_cast<long>(command))));
  }
  WindowClipboard clipboard(window);
  // Dialog commands need a window to open over, so they are run here and not by the model. The
  // clipboard object is lent to Execute for this one call.
  int result = IsDialogCommand(command) ? RunEditorDialog(window, e->buffer, command)
                                        : e->buffer->Execute(command, argument, &clipboard);
  Changed(window);
  return result;
}

// --- user input ------------------------------------------------------------

unsigned CommandForKey(WPARAM key) {
  // Gives 0 for a key without a command. Backspace and Enter are absent because they arrive as
  // characters in OnChar.
  switch (key) {
    case VK_LEFT: return kCharLeft;
    case VK_RIGHT: return kCharRight;
    case VK_UP: return kLineUp;
    case VK_DOWN: return kLineDown;
    case VK_HOME: return kHome;
    case VK_END: return kLineEnd;
    case VK_DELETE: return kDelete;
    case VK_PRIOR: return kPageUp;
    case VK_NEXT: return kPageDown;
    case VK_INSERT: return kToggleOvertype;
    case VK_F3: return kFindNext;
    default: return 0;
  }
}

// Ctrl with a key: the usual editor shortcuts.
unsigned CommandForControlKey(WPARAM key) {
  switch (key) {
    case VK_HOME: return kDocumentStart;
    case VK_END: return kDocumentEnd;
    // Letter keys have the code of their capital letter, whatever the state of Shift.
    case 'V': return kPaste;
    case 'C': return kCopy;
    case 'A': return kSelectAll;
    case 'X': return kCut;
    case 'F': return kFind;
    case 'H': return kFindReplace;
    case 'G': return kGoToLine;
    case VK_LEFT: return kWordLeft;
    case VK_RIGHT: return kWordRight;
    case 'Z': return kUndo;
    case 'Y': return kRedo;
    default: return 0;
  }
}

void OnKeyDown(HWND window, Editor* e, WPARAM key) {
  unsigned command = GetKeyState(VK_CONTROL) < 0 ? CommandForControlKey(key) : 0;
  // A Ctrl combination without its own command acts as the plain key: Ctrl+Up gives 0 above and
  // then moves up a line.
  if (!command) command = CommandForKey(key);
  if (command) OnExecuteCommand(window, e, command, 0);
}

void OnChar(HWND window, Editor* e, WPARAM ch) {
  // Ctrl with a letter also arrives here as a control character, after OnKeyDown has seen the key.
  // Ctrl+C comes as 3, below 32, and is dropped without a repaint.
  if (ch == '\b') e->buffer->Execute(kDeleteBack);
  else if (ch == '\r') e->buffer->Execute(kNewLine);
  else if (ch >= 32 || ch == '\t') e->buffer->Type(static_cast<char>(ch));
  else return;
  Changed(window);
}

void OnLeftButtonDown(HWND window, Editor* e, LPARAM lParam) {
  SetFocus(window);
  // The coordinates are signed 16-bit values; without the cast a position left of or above the
  // window would become a large positive one.
  int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  const View& view = e->buffer->view();
  int line = std::clamp(view.top + y / e->lineHeight, 0, e->buffer->LineCount() - 1);
  // Half a character is added so that the caret goes to the nearer gap. With a width of 8, x = 5
  // gives 7 / 8 = 0 and x = 6 gives 8 / 8 = 1.
  int shown = view.left + std::max(0, x - kMargin + e->charWidth / 2) / e->charWidth;
  // The column counted on screen is turned back into one in the text, since a tab covers several
  // screen columns.
  e->buffer->SetCaret({line, e->buffer->BufferColumn(line, shown)});
  Changed(window);
}

void OnCreate(HWND window, const CREATESTRUCTA* create) {
  auto* e = new Editor{static_cast<TextBuffer*>(create->lpCreateParams)};
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(e));
  HDC dc = GetDC(window);
  // Must be the font that OnPaint selects: the sizes measured here place the caret, the mouse hits
  // and the drawn segments alike.
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  ReleaseDC(window, dc);
  e->charWidth = metrics.tmAveCharWidth;
  e->lineHeight = metrics.tmHeight;
}

// The model pages and scrolls by what fits.
void OnSize(HWND window, Editor* e) {
  Extent fits = ViewExtent(window, e);
  // Paging and scrolling to the caret happen in the model, which cannot measure the window, so
  // each new size is reported to it.
  e->buffer->SetViewSize(fits.rows, fits.columns);
  Changed(window);
}

void PaintSegment(HDC dc, int x, int y, const std::string& text, bool selected) {
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void OnPaint(HWND window, Editor* e) {
  // Done on every paint because the model may have scrolled or changed its line count without the
  // window's scroll handlers.
  FollowView(window, e);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  Position a = e->buffer->SelectionStart(), b = e->buffer->SelectionEnd();
  RECT client;
  GetClientRect(window, &client);
  const View& view = e->buffer->view();
  // Runs while the row's top edge is inside the client area, so a last row that fits only in part
  // is drawn too.
  for (int l = view.top, y = 0; l < e->buffer->LineCount() && y < client.bottom;
       ++l, y += e->lineHeight) {
    const std::string& line = e->buffer->Line(l);
    int n = static_cast<int>(line.size());
    int from = l < a.line ? n : l == a.line ? std::min(a.column, n) : 0;
    int to = l < b.line ? n : l == b.line ? std::min(b.column, n) : 0;
    // Lines outside the selection get an empty range at their end, so the first segment below
    // draws the whole line.
    if (l < a.line || l > b.line) from = to = n;
    to = std::max(to, from);
    // The selection's ends as shown; drawn in view columns, so a tab takes its stop's room.
    std::string shown = Expanded(e, line);
    int shownFrom = e->buffer->ViewColumn(l, from), shownTo = e->buffer->ViewColumn(l, to);
    // Negative when the view is scrolled to the right; the system clips what lies left of the
    // window.
    int x = kMargin - view.left * e->charWidth;
    PaintSegment(dc, x, y, shown.substr(0, shownFrom), false);
    // shown holds one character a column, so the view columns cut the string and, times the
    // character width, also give the x position.
    PaintSegment(dc, x + shownFrom * e->charWidth, y, shown.substr(shownFrom, shownTo - shownFrom), true);
    PaintSegment(dc, x + shownTo * e->charWidth, y, shown.substr(shownTo), false);
  }
  EndPaint(window, &ps);
}

void OnScroll(HWND window, Editor* e, int bar, WPARAM request) {
  const View& view = e->buffer->view();
  Extent fits = ViewExtent(window, e);
  // Each bar changes one coordinate and passes the other on unchanged.
  if (bar == SB_VERT) ScrollTo(window, e, Scrolled(window, SB_VERT, request, view.top, fits.rows), view.left);
  else ScrollTo(window, e, view.top, Scrolled(window, SB_HORZ, request, view.left, fits.columns));
}

void OnWheel(HWND window, Editor* e, WPARAM wParam) {
  const View& view = e->buffer->view();
  // Turning the wheel away from the user gives a positive delta, which must lower the top line:
  // 120 gives -120 * 3 / 120 = -3. A delta below 40 either way rounds to 0 and does not scroll.
  int lines = -GET_WHEEL_DELTA_WPARAM(wParam) * kWheelLines / WHEEL_DELTA;
  int last = std::max(0, e->buffer->LineCount() - ViewExtent(window, e).rows);
  // The upper limit is never below the present top line, so a view already past the usual end does
  // not jump back when the wheel turns further down.
  ScrollTo(window, e, std::clamp(view.top + lines, 0, std::max(last, view.top)), view.left);
}

void OnSetFocus(HWND window, Editor* e) {
  // The caret is made anew at each focus and destroyed when the focus goes. A new caret is hidden
  // until ShowCaret, and PlaceCaret needs it to exist.
  CreateCaret(window, nullptr, 2, e->lineHeight);
  ShowCaret(window);
  PlaceCaret(window, e);
}

void OnNcDestroy(HWND window, Editor* e) {
  // Cleared before the delete, so that EditorOf gives null for any later message and EditorProc
  // falls back to the default procedure.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  delete e;
}

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Made here and not on WM_CREATE, so the record exists for the messages that follow during
  // creation, such as the first WM_SIZE. The message then goes on to the default procedure, whose
  // result lets creation continue.
  if (message == WM_NCCREATE) OnCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
  Editor* e = EditorOf(window);
  if (!e) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case qz::GETSEL: return OnGetSel(window, e, lParam);
    case qz::GETLINE: return OnGetLine(e, wParam, lParam);
    case qz::REPLACETEXT: return OnReplaceText(window, e, wParam, lParam);
    case qz::EXECUTECMD: return OnExecuteCommand(window, e, wParam, lParam);
    case WM_KEYDOWN: OnKeyDown(window, e, wParam); return 0;
    case WM_CHAR: OnChar(window, e, wParam); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(window, e, lParam); return 0;
    case WM_VSCROLL: OnScroll(window, e, SB_VERT, wParam); return 0;
    case WM_HSCROLL: OnScroll(window, e, SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL: OnWheel(window, e, wParam); return 0;
    case WM_SIZE: OnSize(window, e); return 0;
    // Asks a dialog-style message loop to leave Tab, Enter and the arrow keys to the editor
    // instead of using them to move between controls.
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

// The buffer travels as the create parameter to OnCreate. The size of 100 by 100 is provisional,
// as OnDocumentSize stretches the editor over its frame.
HWND CreateEditor(HWND parent, TextBuffer* buffer) {
  return CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 0, 0, 100, 100, parent, reinterpret_cast<HMENU>(qz::kEditorControlId),
                         GetModuleHandleA(nullptr), buffer);
}

}  // namespace qzhost
