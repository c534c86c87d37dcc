// ScriptErrorText over any result code and any path: a text for every code,
// the path only in the file error's text, and the code's digits for the
// codes that have no name.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plugin/runner.h"

namespace {

void Fail(const char* what, int code) {
  std::fprintf(stderr, "%s, code %d\n", what, code);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  auto code = in.ConsumeIntegral<std::int32_t>();
  std::string path = in.ConsumeRemainingBytesAsString();  // zero bytes included
  std::string text = qz::ScriptErrorText(code, path);

  if (code == 2) {
    if (text != "Unable to execute script:\r" + path + "!") Fail("file error text", code);
  } else if (code >= 1 && code <= 5) {
    if (text.empty() || text.back() != '!' || text.compare(0, 4, "Lua ") != 0) Fail("named error text", code);
  } else {
    const std::string prefix = "Lua error ";
    if (text.compare(0, prefix.size(), prefix) != 0) Fail("numbered error text", code);
    if (text.substr(prefix.size()) != std::to_string(static_cast<long long>(code))) Fail("error number", code);
  }
  // Only the file error's text depends on the path.
  if (code != 2 && text != qz::ScriptErrorText(code, "C:\\other.lua")) Fail("text depends on the path", code);
  return 0;
}
