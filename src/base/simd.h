#pragma once
// Which form of a kernel runs. Every kernel with wide forms has a plain one that gives
// the same bytes; the wide forms run only where the active level offers them. The active
// level is what the processor has, capped by the environment variable TL_SIMD (read once)
// and by the innermost ScopedCap (tests compare a kernel's forms with it). Nothing else
// asks the processor.
//
//   TL_SIMD=plain    the plain forms only
//   TL_SIMD=avx2     at most the 256-bit forms
//   TL_SIMD=avx512   at most the 512-bit forms, with byte permutes where the processor has them
//
// Case does not matter. Unset or empty means no cap; a value not in the list caps at the
// plain forms, so that a mistyped cap never runs more than was asked.
//
// A wide form is compiled with one of the target macros below and may run only where
// Simd::At says its level is offered.
//
// A family of kernels picks its forms once per run: a small struct of kernel pointers,
// filled by the family's own function of a level (FormsAt(Simd::Active()) when a run
// starts), which is the only place that compares levels. The rows then call through the
// struct and never ask again, and a width sweep fills one struct per level of
// kEveryLevel that Simd::At offers and runs each against the plain one.
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <strings.h>

namespace Simd {

// Each level offers the forms of the levels below it.
enum Level : uint8_t {
  kPlain,       // no wide forms
  kAvx2,        // 256-bit integer and floating-point lanes (AVX2)
  kAvx512,      // 512-bit lanes: AVX-512 F, BW, VL and DQ
  kAvx512Vbmi,  // the 512-bit lanes with byte permutes across a whole register (VBMI)
};

// Every level, lowest first, for the tests that run each form.
inline constexpr Level kEveryLevel[] = {kPlain, kAvx2, kAvx512, kAvx512Vbmi};

namespace detail {

inline Level ProcessorLevel() {
#if defined(__x86_64__)
  if (!__builtin_cpu_supports("avx2")) return kPlain;
  if (!(__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq")))
    return kAvx2;
  return __builtin_cpu_supports("avx512vbmi") ? kAvx512Vbmi : kAvx512;
#else
  return kPlain;
#endif
}

inline Level EnvironmentCap() {
  const char* cap = std::getenv("TL_SIMD");
  if (cap == nullptr || *cap == '\0') return kAvx512Vbmi;
  if (strcasecmp(cap, "avx512") == 0) return kAvx512Vbmi;
  if (strcasecmp(cap, "avx2") == 0) return kAvx2;
  return kPlain;
}

// The processor's level under TL_SIMD, decided on first use.
inline Level Allowed() {
  static const Level allowed = ProcessorLevel() < EnvironmentCap() ? ProcessorLevel() : EnvironmentCap();
  return allowed;
}

inline std::atomic<Level> scopedCap{kAvx512Vbmi};

}  // namespace detail

// The level whose forms run now.
inline Level Active() {
  const Level allowed = detail::Allowed(), cap = detail::scopedCap.load(std::memory_order_relaxed);
  return cap < allowed ? cap : allowed;
}

// Whether the forms of `level` may run now.
inline bool At(Level level) { return Active() >= level; }

// Whether the processor has `level`, whatever the caps: only for work that is no choice
// of form (clearing register state another library left behind).
inline bool ProcessorHas(Level level) { return detail::ProcessorLevel() >= level; }

// Caps the active level at `level` while it lives; an enclosing lower cap still holds.
// Set it on one thread, with no kernel running elsewhere.
class ScopedCap {
 public:
  explicit ScopedCap(Level level) : previous_(detail::scopedCap.load()) {
    detail::scopedCap.store(level < previous_ ? level : previous_);
  }
  ~ScopedCap() { detail::scopedCap.store(previous_); }
  ScopedCap(const ScopedCap&) = delete;
  ScopedCap& operator=(const ScopedCap&) = delete;

 private:
  Level previous_;
};

// For the aligned loads and stores: whether p lies on an n-byte boundary (n a power of
// two), and how many bytes from p to the next one (0 on one). A form that loads or
// stores aligned makes the alignment itself and asserts it in debug builds.
inline bool AlignedTo(const void* p, uintptr_t n) { return (reinterpret_cast<uintptr_t>(p) & (n - 1)) == 0; }
inline uintptr_t BytesToBoundary(const void* p, uintptr_t n) {
  return (n - (reinterpret_cast<uintptr_t>(p) & (n - 1))) & (n - 1);
}

}  // namespace Simd

#if defined(__x86_64__)
// The build can compile the wide forms (their intrinsics and target macros exist).
#define TL_HAVE_LANES 1
// A 256-bit form (Simd::kAvx2).
#define TL_LANES256 __attribute__((target("avx2")))
// A 512-bit form (Simd::kAvx512).
#define TL_LANES512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
// A 512-bit form with byte permutes (Simd::kAvx512Vbmi).
#define TL_LANES512_VBMI __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))
#endif
