/*
 * Gathers a run's output in the newest live ConsoleOutput, reached through one shared pointer;
 * bytes are dropped until gathering is turned on, and past the cap only counted.
 */
#include "script/libraries/console.h"

#include <algorithm>

#include "lauxlib.h"
#include "script/engine/binding.h"
#include "script/engine/guarded.h"
#include "script/libraries/base_library.h"

namespace qz {
namespace {

ConsoleOutput* active = nullptr;

const luaL_Reg kConsoleGlobals[] = {
    {"print", Guarded<Print>},
    {nullptr, nullptr},
};

// 1234567 as "1,234,567".
std::string WithCommas(std::size_t n) {
  std::string digits = std::to_string(n);
  // Goes from the right, so positions still to come stay valid: 1234567 gets commas at 4, then 1.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace

ConsoleOutput::ConsoleOutput() : outer_(active) { active = this; }

ConsoleOutput::~ConsoleOutput() {
  // Nested outputs must end newest first; the enclosing one then takes over again.
  if (active == this) active = outer_;
}

std::string ConsoleOutput::Text() const {
  if (!cut_) return kept_;
  std::string text = kept_;
  // Bytes are cut only once kept_ is full, so back() has a character to read.
  if (text.back() != '\n') text += '\n';
  return text + "(" + WithCommas(cut_) + " more bytes of output are not shown: this window keeps the first 1 MiB)";
}

void GatherConsoleOutput() {
  if (active) active->gathering_ = true;
}

void AddConsoleOutput(std::string_view bytes) {
  if (!active || !active->gathering_) return;
  // Cannot wrap, as kept_ never outgrows the cap; with room for 10, 25 bytes keep 10 and cut 15.
  std::size_t room = kConsoleKept - active->kept_.size();
  std::size_t kept = std::min(room, bytes.size());
  active->kept_.append(bytes.data(), kept);
  active->cut_ += bytes.size() - kept;
}

int OpenConsole(lua_State* L) {
  RegisterFunctions(L, LUA_GLOBALSINDEX, kConsoleGlobals);
  GatherConsoleOutput();
  return 0;
}

}  // namespace qz
