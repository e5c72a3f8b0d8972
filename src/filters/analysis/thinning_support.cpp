/*
 * Keeps one process-wide switch that stops the thinnings skipping pixels.
 */
#include "filters/analysis/thinning_support.h"

#include <atomic>

namespace thinning {
namespace {
std::atomic<bool> fullScans{false};
}

void SetFullScansForTests(bool on) { fullScans = on; }
// Relaxed suffices, as the flag publishes no other data.
bool FullScans() { return fullScans.load(std::memory_order_relaxed); }

}  // namespace thinning
