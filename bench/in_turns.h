// Two pieces of work timed in turns in the same iterations, the one that goes first
// changing each time, so that neither always meets a warm or a cold cache.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

// `label` is "a/b": sets the counters a and b (seconds each) and a/b, their ratio.
template <typename First, typename Second>
void InTurns(benchmark::State& state, const std::string& label, First first, Second second) {
  using Clock = std::chrono::steady_clock;
  Clock::duration a{}, b{};
  bool firstGoesFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      Clock::time_point start = Clock::now();
      if (firstGoesFirst == (k == 0)) {
        first();
        a += Clock::now() - start;
      } else {
        second();
        b += Clock::now() - start;
      }
    }
    firstGoesFirst = !firstGoesFirst;
  }
  auto n = static_cast<double>(state.iterations());
  if (n == 0 || b.count() == 0) return;
  state.counters[label.substr(0, label.find('/'))] = std::chrono::duration<double>(a).count() / n;
  state.counters[label.substr(label.find('/') + 1)] = std::chrono::duration<double>(b).count() / n;
  state.counters[label] = std::chrono::duration<double>(a) / std::chrono::duration<double>(b);
}

}  // namespace bench
