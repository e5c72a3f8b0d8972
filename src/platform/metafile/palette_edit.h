#pragma once
#include <cstdint>

#include "platform/metafile/gdi_objects.h"

// The records that change a logical palette after it was made.
namespace platform::metafile {

// A copy of a palette with `count` entries from `start` on replaced by the 4-byte
// entries (red, green, blue, flags) at `entries`; entries past its end are left out.
LogPalette WithEntries(const LogPalette& old, uint32_t start, const uint8_t* entries, uint32_t count);

// A copy of a palette with `count` entries (at most 1024): cut, or grown with black.
LogPalette Resized(const LogPalette& old, uint32_t count);

}  // namespace platform::metafile
