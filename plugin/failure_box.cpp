#include "plugin/failure_box.h"

#include "plugin/runner.h"
#include "script/engine/binding.h"
#include "script/libraries/libraries.h"

namespace qz {
namespace {

// The message with the script folder left out wherever it names it, so that the
// script reads as "sort_lines.lua:7:" and a module as "lib\text.lua:3:".
std::string WithinScriptFolder(std::string message, const std::string& path) {
  std::size_t end = path.find_last_of("\\/:");
  if (end == std::string::npos) return message;
  const std::string folder = path.substr(0, end + 1);
  for (std::size_t at; (at = message.find(folder)) != std::string::npos;) message.erase(at, folder.size());
  return message;
}

std::string Cut(const std::string& message) {
  if (message.size() <= kLongestBoxMessage) return message;
  return message.substr(0, kLongestBoxMessage) + "...\n(message cut at 1,000 bytes)";
}

}  // namespace

std::string FailureBoxText(int code, const std::string& path, const std::string& message) {
  std::string text = ScriptErrorText(code, path);
  if (message.empty() || code == kMemoryError) return text;  // Lua's message says no more
  text += "\n\n" + Cut(WithinScriptFolder(message, path));
  std::string hint = LibraryHint(message);
  return hint.empty() ? text : text + "\n" + hint;
}

}  // namespace qz
