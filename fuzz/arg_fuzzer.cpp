// ArgText, ArgInteger and ArgWrappedInteger over arbitrary Lua values: never
// a crash or undefined behaviour, the stack left as it was, and the results
// within the rules of the readers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/lua_budget.h"
#include "lauxlib.h"
#include "script/engine/binding.h"

namespace {

int NoOp(lua_State*) { return 0; }

double AnyDouble(FuzzedDataProvider& in) {
  auto bits = in.ConsumeIntegral<std::uint64_t>();  // NaNs, infinities, subnormals too
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A text the engine may read as a number: decimal, hexadecimal, padded, huge.
std::string NumberLikeText(FuzzedDataProvider& in) {
  static const char* const kFormats[] = {"%.17g", "%a", " %g ", "%.0f", "0x%llx", "%lld.5", "  %e\t"};
  const char* format = kFormats[in.ConsumeIntegralInRange<std::size_t>(0, 6)];
  // The longest text comes from "%.0f": the largest double has 309 digits before the point, so 512
  // bytes hold it with its sign.
  char text[512];
  // Only the formats with "ll" take a 64-bit integer. A double passed to one of them, or the
  // reverse, would be undefined behaviour.
  if (std::strstr(format, "ll")) {
    std::snprintf(text, sizeof text, format, in.ConsumeIntegral<long long>());
  } else {
    std::snprintf(text, sizeof text, format, AnyDouble(in));
  }
  return text;
}

// Pushes exactly one value, so after n calls the arguments are at 1 to n. Once the input is used
// up the choice falls to 0, a nil.
void PushAnyValue(lua_State* L, FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushboolean(L, in.ConsumeBool()); break;
    case 2: lua_pushnumber(L, AnyDouble(in)); break;
    // Aims at ties and at the edges of 32 bits: 2147483647 + 0.5 rounds to the even 2147483648,
    // just out of range, while -2147483648 - 0.5 rounds back to -2147483648.
    case 3: lua_pushnumber(L, in.ConsumeIntegral<std::int32_t>() + 0.5 * in.ConsumeIntegralInRange<int>(-1, 1)); break;
    case 4: {
      std::string bytes = in.ConsumeRandomLengthString(64);  // zero bytes included
      lua_pushlstring(L, bytes.data(), bytes.size());
      break;
    }
    case 5: lua_pushstring(L, NumberLikeText(in).c_str()); break;
    case 6: lua_newtable(L); break;
    case 7: lua_pushcfunction(L, NoOp); break;
    case 8: lua_newuserdata(L, 8); break;
    default: lua_pushlightuserdata(L, &in); break;
  }
}

void Fail(const char* what, int index) {
  std::fprintf(stderr, "%s, argument %d\n", what, index);
  std::abort();
}

// The value as the engine itself gives it, read from a copy so the argument stays unconverted.
lua_Number NumberOf(lua_State* L, int index) {
  lua_pushvalue(L, index);
  lua_Number value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

// lua_tolstring turns a number into a string in its stack slot, hence the copy. A value neither
// string nor number gives an empty text.
std::string TextOf(lua_State* L, int index) {
  if (!lua_isstring(L, index)) return std::string();
  lua_pushvalue(L, index);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  // Copied before the pop, while the stack still keeps the string alive, and by length, so zero
  // bytes stay.
  std::string copy(text, length);
  lua_pop(L, 1);
  return copy;
}

void CheckInteger(lua_State* L, int index) {
  lua_Number value = NumberOf(L, index);
  std::int32_t got = qz::ArgInteger(L, index);
  // Under the default rounding mode ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  double rounded = std::nearbyint(value);
  // A NaN fails both comparisons, so it counts as out of range.
  bool inRange = rounded >= -2147483648.0 && rounded <= 2147483647.0;
  if (!inRange && got != INT32_MIN) Fail("ArgInteger out of range is not INT32_MIN", index);
  if (inRange && (std::fabs(got - value) > 0.5 || got != rounded)) Fail("ArgInteger rounds wrongly", index);
}

void CheckWrappedInteger(lua_State* L, int index) {
  lua_Number value = NumberOf(L, index);
  std::int32_t got = qz::ArgWrappedInteger(L, index);
  double rounded = std::nearbyint(value);
  // Written as a negation so that NaN lands here too. Past this point the cast to 64 bits is
  // defined.
  if (!(std::fabs(rounded) < 9223372036854775808.0)) {
    if (got != 0) Fail("ArgWrappedInteger outside 64 bits is not 0", index);
    return;
  }
  // Keeps the low 32 bits: 4294967297 gives 1, and 2147483648 gives -2147483648.
  auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded)));
  if (got != static_cast<std::int32_t>(low)) Fail("ArgWrappedInteger keeps other bits", index);
}

void CheckReaders(lua_State* L, int index) {
  int top = lua_gettop(L);
  CheckInteger(L, index);
  CheckWrappedInteger(L, index);
  std::string expected = TextOf(L, index);
  if (qz::ArgText(L, index) != expected) Fail("ArgText differs from the engine's text", index);
  if (lua_gettop(L) != top) Fail("a reader changed the stack", index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  lua_State* L = luaL_newstate();
  if (!L) return 0;
  // Eight values and a reader's copy fit in the 20 slots Lua guarantees, so no lua_checkstack is
  // needed.
  int count = in.ConsumeIntegralInRange<int>(0, 8);
  for (int i = 0; i < count; ++i) PushAnyValue(L, in);
  for (int i = 1; i <= count; ++i) CheckReaders(L, i);
  lua_close(L);
  qzfuzz::RequireAllStatesClosed();
  return 0;
}
