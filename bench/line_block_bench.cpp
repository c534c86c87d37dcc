// What the line blocks cost, each pair timed in turns:
//   - a run's block: made (reserved, committed) at its first GETLINE and released at its end,
//     against reading one ordinary line, the call it rides on;
//   - after a long line copied whole (1 MiB here), giving its pages back, against the
//     editor's copy alone.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/in_turns.h"
#include "host/editor.h"
#include "host/line_blocks.h"
#include "host/messages.h"
#include "tests/fake/fake_host.h"

namespace bench {
namespace {

constexpr std::size_t kLongLine = std::size_t{1} << 20;

void BM_LineBlockOfARun(benchmark::State& state) {
  fake::HostGuard host;
  host->AddDocument("    local text = QZ_GetEditLine(line) -- a line of ordinary length");
  qz::EditorGetLine(0);
  InTurns(state, "block/read",
          [] {
            qz::ReleaseLineBlocks();
            benchmark::DoNotOptimize(qz::LineBlockAt(0));
          },
          [] { benchmark::DoNotOptimize(qz::EditorGetLine(0).size()); });
  qz::ReleaseLineBlocks();
}
BENCHMARK(BM_LineBlockOfARun);

void BM_LongLinePagesGivenBack(benchmark::State& state) {
  fake::HostGuard host;
  char* block = qz::LineBlockAt(0);
  char* behind = block + qz::kLineBufferSize;
  InTurns(state, "copy+giveback/copy",
          [&] {
            std::memset(behind, 'y', kLongLine);
            qz::ForgetLongLine(block);
          },
          [&] {
            std::memset(behind, 'y', kLongLine);
            benchmark::ClobberMemory();
          });
  qz::ReleaseLineBlocks();
}
BENCHMARK(BM_LongLinePagesGivenBack);

}  // namespace
}  // namespace bench
