#pragma once
// Shared pieces of the format benchmarks: the test picture, temporary files, the
// timed loops and running an outside tool. Header-only: every .cpp here is a program.
#include <benchmark/benchmark.h>

#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "image/cimage.h"
#include "image/selection/cselection.h"

namespace bench {

constexpr int32_t kWidth = 4000, kHeight = 3000;

// Fills `img` once as a kWidth x kHeight picture of `bits` per pixel, pixel(x, px)
// writing the bytes of each pixel of a row y (px points at them); later calls leave it.
template <class Pixel>
CImage& MakeOnce(CImage& img, int32_t bits, Pixel pixel) {
  if (!img.Pointer()) {
    img.CreateNewImage(kWidth, kHeight, bits, 0);
    const int32_t bytes = bits / 8;
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < kWidth; ++x) pixel(x, y, row + bytes * x);
    }
  }
  return img;
}

// The 24-bit picture most format benchmarks save and load: smooth ramps and a product
// term, so that neither flat areas nor noise dominate.
inline CImage& ColourPicture() {
  static CImage img;
  return MakeOnce(img, 24, [](int32_t x, int32_t y, uint8_t* p) {
    p[0] = uint8_t(x / 16 + y / 9);
    p[1] = uint8_t((x * y) >> 10);
    p[2] = uint8_t(y / 12);
  });
}

// The colour picture with a selection in its default state (everything selected), as
// the adjustments see a document without a selection.
inline CImage& SelectedColourPicture() {
  static CImage& img = []() -> CImage& {
    CImage& p = ColourPicture();
    static CSelection sel;
    sel.CreateNewSelection(p.Width(), p.Height());
    p.SetSelection(&sel);
    return p;
  }();
  return img;
}

// Writes a block's changed lines back to memory and drops it from every cache, as a
// picture opened a while ago is. A copy made in the untimed step just before a pass sits
// half in the copying core's caches with its lines still to be written back, a peer's
// untouched source half in the shared cache; a pass over a large picture is timed from
// this state on both sides so that neither starts from the other's.
inline void LeaveTheCaches(const void* p, size_t bytes) {
#if defined(__x86_64__) || defined(__i386__)
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < bytes; i += 64) _mm_clflush(b + i);
  if (bytes) _mm_clflush(b + bytes - 1);
  _mm_mfence();
#else
  (void)p;
  (void)bytes;
#endif
}
inline void LeaveTheCaches(const CImage& img) { LeaveTheCaches(img.Pointer(), size_t(img.Stride()) * size_t(img.Height())); }

// A folder of this run's own (tl_<tag>_bench_<process id>), made once.
inline const std::string& RunFolder(const std::string& tag) {
  static const std::string dir = [&] {
    const auto d = std::filesystem::temp_directory_path() / ("tl_" + tag + "_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

// A file in the temporary folder, named tl_<tag>_bench_<name>.
inline std::string TempFile(const std::string& tag, const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tl_" + tag + "_bench_" + name)).string();
}

// Times save(), which returns the writer's result.
template <class Save>
void SaveLoop(benchmark::State& state, Save&& save) {
  for (auto _ : state) benchmark::DoNotOptimize(save());
}

// Times load(img) into a fresh picture each time.
template <class Load>
void LoadLoop(benchmark::State& state, Load&& load) {
  for (auto _ : state) {
    CImage img;
    benchmark::DoNotOptimize(load(img));
  }
}

// The converter the peers are timed with.
inline const char* const kConvert = "/usr/bin/convert-im6.q16";

// The converter's system policy caps its pixel memory at 256 MiB, so a 12-megapixel
// picture at twice its size moves to a disk cache and a call takes minutes. A policy of
// this run's own (in a folder of its own, read before the system's) lifts the caps.
inline void LiftConverterLimits() {
  static const bool done = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("tl_magick_policy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (FILE* f = std::fopen((dir / "policy.xml").c_str(), "w")) {
      std::fputs("<policymap>\n"
                 "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
                 "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                 "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
                 "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                 "</policymap>\n",
                 f);
      std::fclose(f);
    }
    ::setenv("MAGICK_CONFIGURE_PATH", dir.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::getenv("MAGICK_CONFIGURE_PATH"), ignored);
    });
    return true;
  }();
  (void)done;
}

// Times a shell command; a failing run marks the benchmark as failed.
inline void RunTool(benchmark::State& state, const std::string& command, const char* failure = "ImageMagick failed") {
  LiftConverterLimits();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError(failure);
      break;
    }
  }
}

// The converter reading `source` (a path, with a frame suffix if wanted) and dropping it.
inline std::string ToolReadCommand(const std::string& source) {
  return std::string(kConvert) + " " + source + " null: 2>/dev/null";
}

// Writes a 24-bit picture as a binary PPM (red, green, blue a pixel) for the outside
// tools; `path` is returned, also when it could not be written (the tool then fails).
inline std::string WritePpm(const CImage& img, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path;
  std::fprintf(f, "P6\n%d %d\n255\n", img.Width(), img.Height());
  std::string row(size_t(img.Width()) * 3, '\0');
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x)
      for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = char(p[x * 3 + 2 - c]);
    std::fwrite(row.data(), 1, row.size(), f);
  }
  std::fclose(f);
  return path;
}

// The converter's own memory-mapped cache of a 24-bit picture, made once in `folder`
// (through a PPM file), so that a timed run reads it with the least work; empty when
// the converter is missing.
inline std::string MagickCache(const CImage& img, const std::string& folder) {
  LiftConverterLimits();
  const std::string ppm = folder + "/picture.ppm";
  const std::string mpc = folder + "/picture.mpc";
  WritePpm(img, ppm);
  const std::string make = std::string(kConvert) + " " + ppm + " " + mpc + " 2>/dev/null";
  if (std::system(make.c_str()) != 0) return std::string();
  return mpc;
}

// Times the converter on one thread running `operation` on the cache made by
// MagickCache (empty: the converter is missing, and the benchmark says so).
inline void RunMagickOnOneThread(benchmark::State& state, const std::string& cache, const std::string& operation) {
  if (cache.empty()) {
    state.SkipWithError("ImageMagick not found");
    return;
  }
  RunTool(state, std::string(kConvert) + " -limit thread 1 " + cache + " " + operation + " null: 2>/dev/null");
}

// Runs the benchmarks, then removes what they left at `leftover`.
inline int RunAndRemove(int argc, char** argv, const std::string& leftover) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(leftover);
  return 0;
}

}  // namespace bench
