/*
 * Lowers the soft address-space limit to present use plus an allowance, runs the body and restores
 * the limit, giving up before the body if any step fails.
 */
#include "support/address_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace test {

namespace {

// The address space in use: the first field of /proc/self/statm, in pages.
uint64_t CurrentAddressSpace() {
  std::ifstream statm("/proc/self/statm");
  // Stays 0 when the file cannot be read, which WithAddressLimit takes as a reason to stop.
  uint64_t pages = 0;
  statm >> pages;
  return pages * uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

bool AddressLimitAvailable() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

bool WithAddressLimit(uint64_t extra, const std::function<void()>& body) {
  if (!AddressLimitAvailable()) return false;
  rlimit old{};
  if (getrlimit(RLIMIT_AS, &old) != 0) return false;
  const uint64_t used = CurrentAddressSpace();
  if (used == 0) return false;
  rlimit held = old;
  held.rlim_cur = rlim_t(used + extra);
  // A soft limit above the hard one would make setrlimit fail.
  if (old.rlim_max != RLIM_INFINITY && held.rlim_cur > old.rlim_max) held.rlim_cur = old.rlim_max;
  if (setrlimit(RLIMIT_AS, &held) != 0) return false;
  // A destructor puts the limit back even when the body throws, for instance std::bad_alloc.
  struct Restore {
    const rlimit& Old;
    ~Restore() { setrlimit(RLIMIT_AS, &Old); }
  } restore{old};
  body();
  return true;
}

}  // namespace test
