// The benchmarks against the fake host, then a summary of their ratios: every counter
// named "a/b" is the time of a over the time of b, taken in turns in the same iterations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Targets for the ratios that have one; the others are for information.
const std::map<std::string, double> kTargets = {
    {"plugin/minimal", 1.05}, {"plugin/floor", 1.1}, {"guarded/bare", 1.03},
    {"qzlua/stock", 1.05}};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median counts; a single run counts as it is.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      std::string name = run.run_name.str();
      for (const auto& [counter, value] : run.counters) {
        if (counter.find('/') == std::string::npos) continue;
        auto& row = ratios_[name + "  " + counter];
        if (median || !row.fromMedian) row = {value.value, median};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    if (ratios_.empty()) return;
    std::printf("\nRatios (real time, timed in turns)\n");
    for (const auto& [label, row] : ratios_) {
      std::string counter = label.substr(label.rfind(' ') + 1);
      auto target = kTargets.find(counter);
      std::printf("  %-50s %6.3f", label.c_str(), row.value);
      if (target != kTargets.end())
        std::printf("  (target <= %.2f%s)", target->second, row.value <= target->second ? "" : ": missed");
      std::printf("\n");
    }
  }

 private:
  struct Ratio {
    double value = 0;
    bool fromMedian = false;
  };
  std::map<std::string, Ratio> ratios_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
