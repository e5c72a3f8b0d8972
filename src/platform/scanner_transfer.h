#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/scanner_frames.h"

// One scan from start to the last frame, on any device that can start a frame, tell its
// layout, hand over bytes and be cancelled. The loop keeps the order a device needs:
// start, parameters, reads until the end of the frame, the next start for the next
// frame, and always a cancel at the end, whether the scan succeeded, failed or was
// stopped, so the device is idle again before it is closed.
namespace platform::scan {

// What a device answers, in the device's own terms.
enum class DeviceStatus {
  Good,
  EndOfFrame,
  Cancelled,
  Busy,
  Jammed,
  NoDocuments,
  CoverOpen,
  IoError,
  NoMemory,
  AccessDenied,
  Invalid,
  Unsupported,
};

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual DeviceStatus Start() = 0;
  virtual DeviceStatus Parameters(FrameParameters& p) = 0;
  // Up to `capacity` bytes into buffer; `length` is what came.
  virtual DeviceStatus Read(uint8_t* buffer, int32_t capacity, int32_t& length) = 0;
  // Ends the scan (and a feeder's batch). Safe to call at any time, from any thread.
  virtual void Cancel() = 0;
};

enum class TransferOutcome { Done, Cancelled, DeviceFailed, BadData, TooLarge };

struct TransferResult {
  TransferOutcome Outcome = TransferOutcome::DeviceFailed;
  DeviceStatus Status = DeviceStatus::Good;  // the device's answer when it failed
  FrameFault Fault = FrameFault::None;       // what was wrong with its data
  std::vector<uint8_t> Dib;                  // the packed bitmap when Done
};

// Shared between the scanning thread and the window that shows it.
struct TransferProgress {
  std::atomic<int64_t> Received{0};
  std::atomic<int64_t> Expected{0};  // 0 while the height is not known
  std::atomic<bool> CancelRequested{false};
};

// Runs one scan into a packed bitmap. `cap` bounds the bytes received in all.
TransferResult RunTransfer(FrameSource& source, int64_t cap, TransferProgress& progress);

}  // namespace platform::scan
