// The host's log: one record a line, texts quoted so that every line is plain ASCII.
#pragma once

#include <string>

namespace qzhost {

bool OpenLog(const std::string& path);  // an empty path logs nowhere
void CloseLog();
void Log(const std::string& line);      // writes and flushes, from any thread

// "text" with \\, \", \r, \n, \t and \xHH escapes; "null" for a null pointer.
std::string Quote(const char* text);
std::string Quote(const std::string& text);
std::string Hex(unsigned long value);   // 0x1f
std::string Dec(long value);

}  // namespace qzhost
