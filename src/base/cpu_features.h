#pragma once

// What the processor offers beyond the baseline the build targets, asked once at run
// time: code built for the wider instructions runs only where these say so, and the
// plain loops serve elsewhere with the same results.

// The 256-bit floating-point lanes.
inline bool HasAvx() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx");
  return has;
#else
  return false;
#endif
}

// The 256-bit integer lanes (and the floating-point ones with them).
inline bool HasAvx2() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

// The 512-bit integer lanes: AVX-512 F, BW, VL and DQ.
inline bool HasAvx512() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
  return has;
#else
  return false;
#endif
}

// Byte permutes across a whole 512-bit register (VBMI), with the lanes above.
inline bool HasAvx512Vbmi() {
#if defined(__x86_64__)
  static const bool has = HasAvx512() && __builtin_cpu_supports("avx512vbmi");
  return has;
#else
  return false;
#endif
}

// Whether the wide paths may serve at all; tests turn them off to compare them with the
// plain loops.
inline bool& WideLanesEnabled() {
  static bool enabled = true;
  return enabled;
}

// The wide integer paths run where the processor has them and tests have not turned them off.
inline bool WideLanesAvailable() { return HasAvx2() && WideLanesEnabled(); }

// Whether the 512-bit paths may serve where the wide ones do; tests turn them off to
// compare them with the 256-bit ones.
inline bool& WidestLanesEnabled() {
  static bool enabled = true;
  return enabled;
}

// The 512-bit paths run where the processor has them and tests have turned neither off.
inline bool WidestLanesAvailable() { return HasAvx512() && WideLanesEnabled() && WidestLanesEnabled(); }
