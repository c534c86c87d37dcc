/*
 * Writes lines to one log file under a lock, and turns texts and numbers into the ASCII forms
 * those lines use. OpenLog has to run first, since Log drops every line until the lock exists.
 */
#include "standin/base/log.h"

#include <windows.h>

#include <cstdio>

namespace qzhost {
namespace {

FILE* logFile = nullptr;
CRITICAL_SECTION logLock;
bool lockReady = false;

}  // namespace

bool OpenLog(const std::string& path) {
  if (!lockReady) {
    InitializeCriticalSection(&logLock);
    lockReady = true;
  }
  // logFile stays null here and Log then writes nothing, so this counts as success.
  if (path.empty()) return true;
  logFile = std::fopen(path.c_str(), "wb");
  return logFile != nullptr;
}

void CloseLog() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void Log(const std::string& line) {
  if (!lockReady) return;
  EnterCriticalSection(&logLock);
  if (logFile) {
    std::fwrite(line.data(), 1, line.size(), logFile);
    std::fputc('\n', logFile);
    // Flushed line by line, so the record survives TerminateProcess, which runs no C runtime
    // cleanup.
    std::fflush(logFile);
  }
  LeaveCriticalSection(&logLock);
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // c is unsigned, so byte 0xE9 compares as 233 and prints as \xe9 instead of a
        // sign-extended negative.
        if (c < 32 || c >= 127) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Quote(const char* text) { return text ? Quote(std::string(text)) : "null"; }

std::string Hex(unsigned long value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%lx", value);
  return buffer;
}

std::string Dec(long value) { return std::to_string(value); }

}  // namespace qzhost
