// The stand-in's editor commands and number messages over arbitrary documents, marks,
// settings, arguments and sequences: never a crash or undefined behaviour, the marks always
// inside the text, the view and the bookmarks on its lines, and undoing every step gives
// the first text back. Its seeds in fuzz/corpus/editor_commands hold a line deleted under the
// view's top and under the caret, then undone and made again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/edit_range.h"
#include "standin/model/editor_commands.h"
#include "standin/model/editor_messages.h"

namespace {

using qzhost::Position;
using qzhost::TextBuffer;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

class FuzzClipboard : public qzhost::Clipboard {
 public:
  std::optional<std::string> text;
  bool refuse = false;
  std::optional<std::string> Text() override { return text; }
  bool Put(const std::string& t) override {
    if (refuse) return false;
    text = t;
    return true;
  }
};

Position AnyPosition(FuzzedDataProvider& in) {
  return {in.ConsumeIntegralInRange<int>(-2, 12), in.ConsumeIntegralInRange<int>(-2, 40)};
}

std::intptr_t AnyArgument(FuzzedDataProvider& in) {
  static const std::intptr_t kEdges[] = {0, 1, -1, 'x', '\r', 255, 256, INTPTR_MAX, INTPTR_MIN};
  if (in.ConsumeBool()) return kEdges[in.ConsumeIntegralInRange<std::size_t>(0, 8)];
  return in.ConsumeIntegral<std::intptr_t>();
}

// The messages of numbers, and SETSEL with a range of its own; not CLEARUNDOBUFFER, so
// that every step can be undone at the end.
const unsigned kMessages[] = {2835, 2836, 2846, 2864, 2874, 2924, 2934, 2954, 2974, 2984, 2994, 3004,
                              3374, 3389, 3404, 3424, 3454, 3459, 3464, 3484, 3485, 3504, 4324, 4334,
                              4344, 4354, 4374, 4384, 4884, 4894};

void SendAnyMessage(TextBuffer& b, FuzzedDataProvider& in) {
  unsigned message = kMessages[in.ConsumeIntegralInRange<std::size_t>(0, sizeof kMessages / sizeof *kMessages - 1)];
  Position s = AnyPosition(in), e = AnyPosition(in);
  qz::EditRange range{s.line, s.column, e.line, e.column, 0};
  std::uintptr_t wParam = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uintptr_t>(0, 12)
                                           : in.ConsumeIntegral<std::uintptr_t>();
  std::intptr_t lParam = message == 3454 ? reinterpret_cast<std::intptr_t>(&range) : AnyArgument(in);
  std::intptr_t result = 0;
  if (!qzhost::AnswerTextMessage(b, message, wParam, lParam, &result)) Fail("a model message not answered");
}

void CheckConsistent(const TextBuffer& b) {
  if (b.LineCount() < 1) Fail("no line left");
  if (b.Clamp(b.caret()) != b.caret() || b.Clamp(b.anchor()) != b.anchor()) Fail("a mark outside the text");
  if (b.view().top < 0 || b.view().top >= b.LineCount() || b.view().left < 0) Fail("the view off the text");
  for (int line : b.Bookmarks())
    if (line < 0 || line >= b.LineCount()) Fail("a bookmark off the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  TextBuffer b;
  b.SetText(in.ConsumeRandomLengthString(200));
  const std::string first = b.Text();
  b.SetViewSize(in.ConsumeIntegralInRange<int>(-1, 30), in.ConsumeIntegralInRange<int>(-1, 90));
  b.SetSelection(AnyPosition(in), AnyPosition(in));
  b.find() = {in.ConsumeRandomLengthString(6), in.ConsumeRandomLengthString(6), in.ConsumeBool(), in.ConsumeBool()};
  b.settings().tabSize = in.ConsumeIntegralInRange<int>(-1, 9);
  b.settings().expandTabs = in.ConsumeBool();
  FuzzClipboard clipboard;
  if (in.ConsumeBool()) clipboard.text = in.ConsumeRandomLengthString(20);
  clipboard.refuse = in.ConsumeBool();
  for (int step = 0; step < 48 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
      case 0:
      case 1:
      case 2: {
        unsigned command = in.ConsumeBool() ? in.ConsumeIntegralInRange<unsigned>(95, 245) : in.ConsumeIntegral<unsigned>();
        b.Execute(command, AnyArgument(in), in.ConsumeBool() ? &clipboard : nullptr);
        break;
      }
      case 3: SendAnyMessage(b, in); break;
      case 4: b.Type(static_cast<char>(in.ConsumeIntegral<std::uint8_t>())); break;
      default: {
        Position s = AnyPosition(in), e = AnyPosition(in);
        qz::EditRange range{s.line, s.column, e.line, e.column, 0};
        std::string text = in.ConsumeRandomLengthString(12);
        b.ReplaceRange(&range, text.c_str());
        break;
      }
    }
    CheckConsistent(b);
  }
  b.settings().readOnly = false;
  while (b.Undo()) CheckConsistent(b);  // the first closes a BEGINUNDO left open
  if (b.Text() != first) Fail("undoing every step did not give the first text back");
  return 0;
}
