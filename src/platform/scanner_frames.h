#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Scanner frames turned into one packed device-independent bitmap: a 40-byte header,
// a colour table for 1- and 8-bit pictures, then top-down rows (negative height),
// uncompressed. The bytes come from a device, so every size is checked against a cap
// before anything is allocated. Nothing here talks to a device.
namespace platform::scan {

// How a frame lays out its samples: one grey channel, interleaved red-green-blue, or
// one colour channel of a three-pass scan.
enum class FrameFormat { Gray, Rgb, Red, Green, Blue };

struct FrameParameters {
  FrameFormat Format = FrameFormat::Gray;
  bool LastFrame = true;
  int32_t BytesPerLine = 0;
  int32_t PixelsPerLine = 0;
  int32_t Lines = 0;  // -1: the height is known only at the end (hand scanners)
  int32_t Depth = 8;  // 1, 8 or 16 bits a sample; 16-bit samples in host byte order
};

enum class FrameFault {
  None,
  BadParameters,  // depth, width or height the picture cannot have
  ShortLine,      // fewer bytes a line than pixels x channels x depth / 8
  TooLarge,       // more bytes than the cap allows
  FrameOrder,     // a frame that does not fit the frames before it
  NoData,         // the scan ended before one whole line
};

// The raw frames of one picture as the device sent them.
struct ScanPicture {
  FrameParameters Layout;        // the first frame's; later frames must match it
  std::vector<uint8_t> Planes[3];  // grey or RGB in [0]; red, green, blue of three passes
  bool Started[3] = {false, false, false};
  int32_t Current = -1;  // the plane the next bytes go to
  int64_t Received = 0;  // bytes kept so far, all planes together
};

// The bytes a line needs at least: pixels x channels x depth / 8, rounded up.
int64_t MinimumBytesPerLine(const FrameParameters& p);

// Checks one frame's parameters on their own: depth 1, 8 or 16, a width, a height (or
// -1), bytes per line at least the minimum, and bytes per line x lines within the cap.
FrameFault CheckFrame(const FrameParameters& p, int64_t cap);

// Starts a new frame: checks it, that it fits the frames before it (one grey or RGB
// frame, or each colour of a three-pass scan once with the same layout) and that the
// whole picture stays within the cap, then reserves its plane.
FrameFault BeginFrame(ScanPicture& picture, const FrameParameters& p, int64_t cap);

// Adds bytes of the current frame. Bytes past a known height are dropped; an unknown
// height grows the plane until the picture reaches the cap (TooLarge).
FrameFault AppendFrameBytes(ScanPicture& picture, const uint8_t* data, size_t size, int64_t cap);

// True when every frame the picture needs has begun.
bool PictureComplete(const ScanPicture& picture);

// The whole lines every plane holds.
int32_t CompleteLines(const ScanPicture& picture);

// The packed bitmap: grey depth 1 as a 1-bit picture whose entry 1 is black, grey 8
// and 16 as 8-bit with a grey ramp, colour as 24-bit (16-bit samples keep their top
// 8 bits; 1-bit colour samples become 0 or 255). Empty when the picture is not
// complete, holds no whole line or would be larger than a picture may be.
std::vector<uint8_t> PackDib(const ScanPicture& picture);

}  // namespace platform::scan
