// The entry filter and the byte-order sort over arbitrary names and attribute
// bits, alone and through ListScripts over a fake folder: only files are kept,
// every kept name once, in unsigned byte order, and the search always closed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system.h"
#include "plugin/script_list.h"
#include "tests/fake/fake_host.h"

namespace {

const char kFolder[] = "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\";

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Unsigned bytes over the common length, then the shorter first: memcmp's order.
bool BytesLess(const std::string& a, const std::string& b) {
  int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return order != 0 ? order < 0 : a.size() < b.size();
}

bool Eligible(std::uint32_t attributes, const std::string& name) {
  const std::uint32_t notAScript = sys::kAttrDirectory | sys::kAttrHidden | sys::kAttrSystem;
  return !(attributes & notAScript) && name != "." && name != "..";
}

std::string AnyName(FuzzedDataProvider& in) {
  static const char* const kNames[] = {".", "..", "A.lua", "a.lua", "readme", "readme.txt", "\xe9t\xe9.lua"};
  if (in.ConsumeBool()) return kNames[in.ConsumeIntegralInRange<std::size_t>(0, 6)];
  return in.ConsumeRandomLengthString(40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fake::HostGuard host;
  qz::ScriptList expected;
  while (in.remaining_bytes() > 0) {
    auto attributes = in.ConsumeIntegral<std::uint32_t>();
    std::string name = AnyName(in);
    if (qz::IsScriptEntry(attributes, name) != Eligible(attributes, name)) Fail("filter");
    if (Eligible(attributes, name)) expected.push_back(name);
    host->AddFile(kFolder, name, attributes);
  }

  qz::ScriptList sorted = expected;
  qz::SortScriptList(sorted);
  std::stable_sort(expected.begin(), expected.end(), BytesLess);
  if (sorted != expected) Fail("sort");
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (qz::ScriptNameLess(sorted[i], sorted[i - 1])) Fail("order");
  }

  if (qz::ListScripts(kFolder) != expected) Fail("listing");
  if (!host->openSearches.empty()) Fail("search left open");
  return 0;
}
