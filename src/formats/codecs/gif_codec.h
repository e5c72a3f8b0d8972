#pragma once
#include <cstddef>
#include <cstdint>

class CImage;
class AtomicFileWriter;

// GIF decoding and encoding on the system's GIF library.
//
// A frame is what a viewer shows at that point of the animation: frame 0 as the file
// stores it, frame k > 0 composed on the logical screen from frames 0 to k by their
// disposal methods. Frame 0 loads as 8-bit on its colour table (32-bit ARGB without
// any); a composed frame loads as 8-bit wherever what it shows fits one table (its own
// with the other colours added, else the colours it shows), otherwise as ARGB.
namespace GifCodec {

// The frames whose data are complete, at most LibraryCodecs::kMostFrames; 0 when the
// library cannot open the file.
int32_t CountFrames(const uint8_t* data, size_t size);

// Frame `frame` (0 .. CountFrames - 1) into img with its PixelFormat set. False, with
// img emptied, when the file cannot be decoded up to that frame.
bool DecodeFrame(const uint8_t* data, size_t size, int32_t frame, CImage& img);

// One-frame file of img. Palette images keep their table (the first entry of alpha
// below 128 becomes the transparent index); other images are reduced to at most 256
// colours, exactly when they hold no more, and pixels of alpha below 128 become
// transparent. False when a size exceeds 65535 or a write failed.
bool Encode(const CImage& img, AtomicFileWriter& out);

}  // namespace GifCodec
