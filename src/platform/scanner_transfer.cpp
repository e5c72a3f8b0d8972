/*
 * Drives a FrameSource through one scan, collects its bytes in a ScanPicture and returns the
 * packed bitmap or the reason there is none. The outer loop handles one frame per turn, the inner
 * one reads until the frame ends. Progress is published through atomics, and a cancel request is
 * noticed between reads, not during one.
 */
#include "platform/scanner_transfer.h"

namespace platform::scan {

namespace {

// About what a pipe or a USB transfer holds; larger reads only wait longer.
constexpr int32_t kReadChunk = 64 * 1024;

// Every early return of RunTransfer ends here, so the source is cancelled on each of them.
TransferResult Fail(FrameSource& source, TransferOutcome outcome, DeviceStatus status, FrameFault fault) {
  source.Cancel();
  TransferResult r;
  r.Outcome = outcome;
  r.Status = status;
  r.Fault = fault;
  return r;
}

TransferResult DeviceFailure(FrameSource& source, DeviceStatus status) {
  return Fail(source, status == DeviceStatus::Cancelled ? TransferOutcome::Cancelled : TransferOutcome::DeviceFailed,
              status, FrameFault::None);
}

// The status stays Good because the device answered properly; only its data was unusable.
TransferResult DataFault(FrameSource& source, FrameFault fault) {
  return Fail(source, fault == FrameFault::TooLarge ? TransferOutcome::TooLarge : TransferOutcome::BadData,
              DeviceStatus::Good, fault);
}

int64_t ExpectedBytes(const FrameParameters& p) {
  if (p.Lines <= 0) return 0;
  // A three-pass scan sends the same size three times: 1000 bytes x 2000 lines is expected as
  // 6,000,000.
  const int64_t frames = p.Format == FrameFormat::Gray || p.Format == FrameFormat::Rgb ? 1 : 3;
  return int64_t(p.BytesPerLine) * p.Lines * frames;
}

}  // namespace

TransferResult RunTransfer(FrameSource& source, int64_t cap, TransferProgress& progress) {
  ScanPicture picture;
  std::vector<uint8_t> buffer(kReadChunk);
  // CancelRequested is not reset, so a cancel asked for before the scan began still stops it.
  progress.Received = 0;
  progress.Expected = 0;
  for (;;) {
    if (progress.CancelRequested) return DeviceFailure(source, DeviceStatus::Cancelled);
    if (DeviceStatus s = source.Start(); s != DeviceStatus::Good) return DeviceFailure(source, s);
    FrameParameters p;
    if (DeviceStatus s = source.Parameters(p); s != DeviceStatus::Good) return DeviceFailure(source, s);
    if (FrameFault f = BeginFrame(picture, p, cap); f != FrameFault::None) return DataFault(source, f);
    if (progress.Expected == 0) progress.Expected = ExpectedBytes(p);
    for (;;) {
      if (progress.CancelRequested) return DeviceFailure(source, DeviceStatus::Cancelled);
      int32_t length = 0;
      const DeviceStatus s = source.Read(buffer.data(), kReadChunk, length);
      // A device cancelled from another thread may end the frame early: what came
      // is not the picture.
      if (s == DeviceStatus::EndOfFrame && progress.CancelRequested) return DeviceFailure(source, DeviceStatus::Cancelled);
      if (s == DeviceStatus::EndOfFrame) break;
      if (s != DeviceStatus::Good) return DeviceFailure(source, s);
      // Checked before the cast below, where a negative length would turn into a huge size.
      if (length < 0 || length > kReadChunk) return DataFault(source, FrameFault::BadParameters);
      if (FrameFault f = AppendFrameBytes(picture, buffer.data(), size_t(length), cap); f != FrameFault::None)
        return DataFault(source, f);
      // Counts the bytes kept, not those sent, so surplus data past a known height does not show
      // as progress.
      progress.Received = picture.Received;
    }
    if (PictureComplete(picture)) break;
    // The device has no more frames although colours are missing; starting again could not
    // complete the picture.
    if (p.LastFrame) return DataFault(source, FrameFault::FrameOrder);
  }
  // The picture is complete: end the scan (a feeder's further pages are not fetched).
  source.Cancel();
  TransferResult r;
  r.Dib = PackDib(picture);
  if (r.Dib.empty()) {
    r.Outcome = TransferOutcome::BadData;
    // The picture is complete here, so an empty bitmap means either no whole line or a size
    // PackDib refused.
    r.Fault = CompleteLines(picture) > 0 ? FrameFault::TooLarge : FrameFault::NoData;
    if (r.Fault == FrameFault::TooLarge) r.Outcome = TransferOutcome::TooLarge;
  } else {
    r.Outcome = TransferOutcome::Done;
  }
  return r;
}

}  // namespace platform::scan
