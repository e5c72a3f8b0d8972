#pragma once
// The GEGL tool as a peer: a chain of its operations run as one process on a chosen
// number of threads. Where a figure must not include writing a file, the chain's result
// goes to a sink of the tool's own buffer format that is linked to /dev/null: the tool
// renders every tile and hands it over, and the system drops the bytes. A run still
// includes the tool's start-up and the hand-over; an empty chain of the same size
// measures those, to be subtracted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "bench_support.h"

namespace bench {

inline const char* const kGegl = "/usr/bin/gegl";

// User and system time of the finished child processes so far, or of this process (all
// its threads).
inline double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}
inline double ChildCpuSeconds() { return CpuSeconds(RUSAGE_CHILDREN); }
inline double SelfCpuSeconds() { return CpuSeconds(RUSAGE_SELF); }

// The sink in `folder` (made once a folder).
inline std::string GeglNullSink(const std::string& folder) {
  const auto path = std::filesystem::path(folder) / "null.gegl";
  std::error_code ignored;
  if (!std::filesystem::is_symlink(path, ignored)) std::filesystem::create_symlink("/dev/null", path, ignored);
  return path.string();
}

// Times the tool on `threads` running `chain` (operations with their properties) into
// `output`. The tool reports success for unknown operations too, so the operations named
// in `operations` are asked for first. The counter child_cpu_ms is the processor time the
// tool took a run (all its threads), which a busy machine inflates less than the time.
inline void RunGegl(benchmark::State& state, const std::string& operations, const std::string& chain, int threads,
                    const std::string& output) {
  if (!std::filesystem::exists(kGegl)) return state.SkipWithError("gegl not found");
  if (std::system((std::string(kGegl) + " --exists " + operations + " >/dev/null 2>&1").c_str()) != 0)
    return state.SkipWithError("gegl lacks an operation");
  const double before = ChildCpuSeconds();
  RunTool(state,
          "GEGL_THREADS=" + std::to_string(threads) + " GEGL_USE_OPENCL=no " + kGegl + " -o " + output + " -- " +
              chain + " >/dev/null 2>&1",
          "gegl failed");
  if (state.iterations() > 0) state.counters["child_cpu_ms"] = (ChildCpuSeconds() - before) * 1e3 / double(state.iterations());
}

}  // namespace bench
