#pragma once
// A console reporter that also keeps the time of every run, so that a benchmark program
// can print our figure beside its peer's, with the ratio, once everything has run. The
// processor time is kept too: on a shared machine a run pinned to its cores may wait
// for them, and processor seconds then compare the work where wall time cannot.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) {
        seconds_[r.benchmark_name()].push_back(r.real_accumulated_time / double(r.iterations));
        cpuSeconds_[r.benchmark_name()].push_back(r.cpu_accumulated_time / double(r.iterations));
        for (const auto& [name, counter] : r.counters) counters_[r.benchmark_name() + "/" + name] = counter.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds a run took (the median of its repetitions), or a negative value when it did
  // not run.
  double Seconds(const std::string& name) const { return MedianOf(seconds_, name); }
  // The processor seconds of the process (every thread) a run took, likewise.
  double CpuSeconds(const std::string& name) const { return MedianOf(cpuSeconds_, name); }

  // A counter of a run, or a negative value when it did not run.
  double Counter(const std::string& run, const std::string& counter) const {
    const auto it = counters_.find(run + "/" + counter);
    return it == counters_.end() ? -1.0 : it->second;
  }

  // One line per pair: our time, the peer's and ours divided by the peer's, then the
  // same ratio of processor seconds; pairs of which one side did not run are left out.
  // A peer run with a fixed cost of its own (a tool's start-up) names a run of that cost
  // alone in peerBase, subtracted first.
  struct Pair {
    Pair(std::string l, std::string o, std::string p, std::string base = {})
        : label(std::move(l)), ours(std::move(o)), peer(std::move(p)), peerBase(std::move(base)) {}
    std::string label, ours, peer, peerBase;
  };
  void PrintRatios(const std::vector<Pair>& pairs) const {
    double load[3] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
      if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
      std::fclose(f);
    }
    std::printf("\nproject / peer (load average %.2f, %ld processors)\n", load[0], sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("  %-44s %12s  %12s  %6s  %6s\n", "", "ours", "peer", "ratio", "cpu");
    for (const Pair& p : pairs) {
      const double ours = Seconds(p.ours), base = p.peerBase.empty() ? 0.0 : Seconds(p.peerBase);
      const double peer = Seconds(p.peer) - base;
      if (ours < 0 || base < 0 || peer <= 0) continue;
      const double cpuBase = p.peerBase.empty() ? 0.0 : CpuSeconds(p.peerBase);
      const double cpuPeer = CpuSeconds(p.peer) - cpuBase, cpuOurs = CpuSeconds(p.ours);
      std::printf("  %-44s %9.2f ms  %9.2f ms  %6.2f  %6.2f\n", p.label.c_str(), ours * 1e3, peer * 1e3, ours / peer,
                  cpuPeer > 0 ? cpuOurs / cpuPeer : 0.0);
    }
  }

 private:
  static double MedianOf(const std::map<std::string, std::vector<double>>& runs, const std::string& name) {
    const auto it = runs.find(name);
    if (it == runs.end()) return -1.0;
    std::vector<double> times = it->second;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> seconds_, cpuSeconds_;
  std::map<std::string, double> counters_;
};

// The main of a benchmark program with peers: runs what the command line asks, prints
// the pairs' ratios and removes the program's folder of files (`leftover`, if any).
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<RatioReporter::Pair>& pairs,
                             const std::string& leftover = {}) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatios(pairs);
  if (!leftover.empty()) std::filesystem::remove_all(leftover);
  return 0;
}

}  // namespace bench
