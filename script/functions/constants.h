// The host constants a script sees as the tables _QZP, _QZC and _QZM.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "lua.h"

namespace qz {

struct Constant {
  const char* kind;   // "P" host message, "C" editor command, "M" editor message
  const char* name;
  const char* value;  // decimal digits, copied into the chunk as they stand
};

constexpr std::size_t kConstantCount = 253;
extern const Constant ConstantData[kConstantCount];

// The three chunks "_QZP = {...} ", "_QZC = {...} ", "_QZM = {...} " for a list of
// constants; entries of any other kind are left out.
std::array<std::string, 3> BuildConstantChunks(const Constant* constants, std::size_t count);

// The chunks of ConstantData, built on the first call and kept: they never change. A runner
// calls it before its protected calls, in which no C++ exception may start.
const std::array<std::string, 3>& ConstantChunks();

// Runs the three chunks in L; gives the result code of the last one.
int InstallConstantTables(lua_State* L);

}  // namespace qz
