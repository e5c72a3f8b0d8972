#pragma once
#include <cstddef>

namespace platform {

// Blocks of at least this many bytes ask the kernel for 2 MB pages.
constexpr size_t kLargePageBlock = size_t(4) << 20;

// Asks for 2 MB pages over the whole 2 MB steps inside [p, p + bytes) when the block
// is large. A fresh pixel-sized block otherwise costs one page fault for every 4 KB on
// first touch, which on some machines takes longer than the filter that fills it.
// Only advice: the memory, its contents and its release are unchanged.
void AdviseLargePages(void* p, size_t bytes);

}  // namespace platform
