#pragma once
// Pillow (or numpy and scipy) as a peer: a Python script run once with the pictures as raw
// files, timing each operation in its own process; the figures come back as "name seconds"
// lines. Missing Python or the module gives no figures, and the benchmarks that use them
// are not registered or skip.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace bench {

// The system's Python, where the Debian package of Pillow lives.
inline const char* const kSystemPython = "/usr/bin/python3";

// Runs `script` (Python source) with `arguments`; every output line "name seconds"
// becomes one entry. Empty when Python or Pillow is missing or the script fails.
inline std::map<std::string, double> RunPillowScript(const std::string& script, const std::string& arguments) {
  std::map<std::string, double> figures;
  const auto path = std::filesystem::temp_directory_path() / ("tl_pillow_" + std::to_string(::getpid()) + ".py");
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return figures;
  std::fputs(script.c_str(), f);
  std::fclose(f);
  const std::string command = std::string(kSystemPython) + " " + path.string() + " " + arguments + " 2>/dev/null";
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char name[128];
    double seconds = 0;
    while (std::fscanf(p, "%127s %lf", name, &seconds) == 2) figures[name] = seconds;
    ::pclose(p);
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return figures;
}

// The lines of a script that imports `imports` (Python lines, indented four spaces) and
// times fn(): one warm-up call, then the median of `runs`. The script ends quietly, giving
// no figures, when an import fails.
inline std::string PeerTiming(const std::string& imports) {
  return "import sys, time\n"
         "try:\n" +
         imports +
         "except Exception:\n"
         "    sys.exit(0)\n"
         "def median(fn, runs=5):\n"
         "    fn()\n"
         "    times = []\n"
         "    for _ in range(runs):\n"
         "        t = time.perf_counter()\n"
         "        fn()\n"
         "        times.append(time.perf_counter() - t)\n"
         "    times.sort()\n"
         "    return times[len(times) // 2]\n";
}

inline const std::string kPillowTiming = PeerTiming("    from PIL import Image\n");
// numpy and scipy's transforms (np and scipy.fft).
inline const std::string kScipyTiming = PeerTiming("    import numpy as np\n    import scipy.fft\n");

}  // namespace bench
