// The fake's script files and memory pages: real POSIX files and real mappings, so that a
// read past a committed page faults here as it does under Win32.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fake/fake_host.h"

namespace fake {
namespace {

std::map<void*, std::size_t>& Regions() {
  static std::map<void*, std::size_t> regions;  // by address: size
  return regions;
}

std::set<sys::File>& Files() {
  static std::set<sys::File> files;
  return files;
}

}  // namespace

std::size_t OpenFiles() { return Files().size(); }
std::size_t LivePageRegions() { return Regions().size(); }

}  // namespace fake

namespace sys {

using fake::host;

File OpenFileToRead(const char* path) {
  int fd = ::open(path, O_RDONLY | O_NONBLOCK);  // a FIFO must not wait for its writer
  if (fd < 0) return kInvalidFile;
  fake::Files().insert(static_cast<File>(fd));
  return static_cast<File>(fd);
}

bool IsDiskFile(File file) {
  struct stat status;
  return ::fstat(static_cast<int>(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsDiskStream(std::FILE* stream) { return IsDiskFile(static_cast<File>(::fileno(stream))); }

bool ReadFile(File file, void* buffer, std::size_t size, std::size_t* read) {
  ssize_t got = ::read(static_cast<int>(file), buffer, size);
  *read = got > 0 ? static_cast<std::size_t>(got) : 0;
  return got >= 0;
}

void CloseFile(File file) {
  fake::Files().erase(file);
  ::close(static_cast<int>(file));
}

void* ReservePages(std::size_t size) {
  if (host().failReservePages) return nullptr;
  void* region = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (region == MAP_FAILED) return nullptr;
  fake::Regions()[region] = size;
  return region;
}

bool CommitPages(void* at, std::size_t size) {
  ++host().pageCommits;
  if (host().failCommitPages) return false;
  return ::mprotect(at, size, PROT_READ | PROT_WRITE) == 0;
}

bool DecommitPages(void* at, std::size_t size) {
  ++host().pageDecommits;
  // Fresh anonymous pages in place: zero again, and no memory behind them.
  return ::mmap(at, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) == at;
}

bool ReleasePages(void* region) {
  auto found = fake::Regions().find(region);
  if (found == fake::Regions().end()) return false;
  ::munmap(region, found->second);
  fake::Regions().erase(found);
  return true;
}

}  // namespace sys
