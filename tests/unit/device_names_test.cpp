#include "script/engine/device_names.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Windows cuts the last part at its first '.' or ':' and drops the spaces before the cut;
// a path into the object names opens what it names, but a drive's or a share's files.
TEST(PathNamesDevice, AsWindowsReadsTheName) {
  struct {
    const char* path;
    bool device;
  } cases[] = {
      {"con", true},
      {"CON:", true},
      {"NUL:", true},
      {"nul.txt:x", true},
      {"COM1:", true},
      {"lpt1.log", true},
      {"Aux.tar.gz", true},
      {"prn ", true},
      {"com1 .txt", true},
      {"conin$", true},
      {"CONOUT$.txt", true},
      {"com0", true},
      {"lpt9", true},
      {"com\xB9", true},  // a superscript 1 counts as a digit
      {"C:\\dir\\aux.txt:s", true},
      {"C:nul", true},
      {"D:/dir/sub/Nul.lua", true},
      {"\\\\.\\COM3", true},
      {"//./pipe/x", true},
      {"\\\\?\\NUL", true},
      {"\\\\?\\COM10", true},
      {"//?/pipe/x", true},
      {"\\??\\nul", true},
      {"\\\\?\\C:", true},  // the volume itself
      {"\\\\?\\GLOBALROOT\\Device\\Null", true},
      {"\\\\server\\pipe\\x", true},
      {"//server/MailSlot/x", true},
      {"\\\\?\\UNC\\server\\pipe\\x", true},
      // files
      {"com10.txt", false},
      {"console.txt", false},
      {"aux_notes.txt", false},
      {"nul\\", false},
      {"C:\\nul\\file.txt", false},  // only the last part counts
      {"file:nul", false},             // a stream of "file"
      {" nul", false},
      {"C:", false},
      {"\\\\?\\C:\\dir\\nul", false},  // taken as it stands: a file named nul
      {"\\\\?\\UNC\\server\\share\\a.txt", false},
      {"\\\\server\\share\\a.txt", false},
      {"\\\\server\\pipes\\a.txt", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathNamesDevice(c.path), c.device);
  }
}

}  // namespace
}  // namespace qz
