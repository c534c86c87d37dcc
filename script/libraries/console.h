// `#!qzlua console`: what the script writes with print and to io's standard output is
// gathered as well as written to the debug output, and the runner shows it in a window of its
// own when the run ends, for a host whose user sees no debug output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lua.h"

namespace qz {

constexpr char kConsoleCaption[] = "Lua script output";
constexpr std::size_t kConsoleKept = 1 << 20;  // bytes of the output kept, from its start

// One run's output. The one made last gathers, from when its script's line names console.
class ConsoleOutput {
 public:
  ConsoleOutput();
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // What was gathered; past kConsoleKept, a last line says how much more there was.
  std::string Text() const;

 private:
  friend void GatherConsoleOutput();
  friend void AddConsoleOutput(std::string_view bytes);

  bool gathering_ = false;
  std::string kept_;
  std::size_t cut_ = 0;
  ConsoleOutput* outer_;
};

void GatherConsoleOutput();  // the run's output is gathered from here on
// Bytes of print's lines and of io's standard output; nothing unless gathering.
void AddConsoleOutput(std::string_view bytes);

// The word's opener: base's print, and the gathering.
int OpenConsole(lua_State* L);

}  // namespace qz
