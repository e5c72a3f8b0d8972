#pragma once
#include <cstdint>
#include <memory>

#include "platform/global_memory.h"
#include "platform/scanner.h"

class QWidget;

namespace CommonDialog {

// One picture from a scanner or camera: the device list, the device's scan settings,
// then the scan under a progress window with Cancel. The result is a packed
// device-independent bitmap (40-byte header, a colour table for 1- and 8-bit
// pictures, top-down rows), or null when the user cancelled or the scan failed; a
// failure the user can do something about is reported first. Only one acquisition runs
// at a time: a call while one runs returns null at once.
// cap: the bytes a scan may deliver at most.
std::unique_ptr<platform::GlobalMemory> AcquireFromTwain(QWidget* owner, int64_t cap = platform::kScanCapBytes);

bool Acquiring();

// Devices reached over the network are offered only when this setting is "True"
// (section "Scanner", key "NetworkDevices"); the editor makes no network connection of
// its own otherwise.
bool NetworkScannersAllowed();

}  // namespace CommonDialog
