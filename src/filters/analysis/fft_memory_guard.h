#pragma once
#include <cstdint>
#include <new>
#include <string>

#include "image/ops/operation_frame.h"

class CImage;

// The door of every frequency-domain operation. Their planes grow with the padded area
// (a 4097 x 4097 image pads to 8192 x 8192); they are allocated before the operation is
// announced, so an allocation that fails refuses it with the image untouched.
namespace fft {

// What an operation keeps: floats per element of its planes, and which planes.
struct PlaneNeed {
  enum Planes : uint8_t {
    PaddedPerChannel,  // one plane of the whole padded size per channel
    OnePaddedHeight,   // one plane for all channels: the padded height, the image's columns
    OneImageSized,     // one plane for all channels: the image's rows and columns
  };
  int32_t FloatsPerElement = 2;
  Planes Kept = PaddedPerChannel;
};

// Bytes of planes and line buffers the operation needs on `img`; -1 when a padded side
// would not fit a transform length.
int64_t FrequencyBytesNeeded(const CImage& img, PlaneNeed need);

std::string LowBitDepthMessage(const std::string& caption);

// True (after the message) when the operation cannot run on `img`: an image without
// pixels (silently), fewer than 8 bits per pixel, a side beyond any transform, or (in
// tests) more memory than the test's figure.
bool RefuseFrequencyImage(const CImage& img, const std::string& caption, PlaneNeed need);

// Runs body() behind the door; a failed allocation inside it is reported the same way
// and gives false (body allocates its planes before it announces the operation, so the
// image is never half written).
template <class Body>
bool RunFrequencyOperation(CImage& img, const std::string& caption, PlaneNeed need, Body&& body);

// Tests put a figure for the memory there is, which the need must not pass (negative:
// the allocations alone decide again).
void SetAvailableMemoryForTests(int64_t bytes);

template <class Body>
bool RunFrequencyOperation(CImage& img, const std::string& caption, PlaneNeed need, Body&& body) {
  if (RefuseFrequencyImage(img, caption, need)) return false;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    ShowOutOfMemory(caption);
    return false;
  }
}

}  // namespace fft
