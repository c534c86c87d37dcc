// A line of --help: how an option or action is written, and what it does.
#pragma once

namespace qzhost {

struct HelpEntry {
  const char* usage;
  const char* help;  // lines after the first are indented under it
};

}  // namespace qzhost
