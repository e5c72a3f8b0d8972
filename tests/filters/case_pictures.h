#pragma once
// The pictures, helpers and checksum makers that the filter families' golden rows share
// (tests/filters/<family>/<family>_cases.cpp): rows first pinned together keep the
// picture and the way they were pinned when they move to their family.
#include <cstdint>

#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace golden {

constexpr COLORREF kBlack = 0, kWhite = 0x00FFFFFF, kTeal = 0x00A08020;
inline constexpr int32_t kMixed[25] = {1, 0, -2, 0, 1, 0, 3, 0, -1, 0, -2, 4, 9, 4, -2, 0, -1, 0, 3, 0, 1, 0, -2, 0, 1};
inline constexpr int32_t kEdges[25] = {0, 0, -1, 0, 0, 0, -1, -2, -1, 0, -1, -2, 16, -2, -1, 0, -1, -2, -1, 0, 0, 0, -1, 0, 0};

// A radius map with dark and bright patches, so radii change from pixel to pixel.
CImagePtr RadiusMap();
// A small texture of stripes and noise, so every relief direction sees differences.
const CImage& Tile();
void Kernel(CImage& img, const int32_t (&values)[25], int32_t offset, int32_t divider);
void Unsharp(CImage& img, int32_t amount, int32_t radius, int32_t threshold);
void Weave(CImage& i, int32_t dx, int32_t dy, int32_t gx, int32_t gy, bool round, bool shade);

// A picture like a photograph's texture (each byte a walk along its row), 263 wide.
CImagePtr WalkPicture(Fmt format, int32_t height = 71);
// Noisy ramps with patches of flat colour and of stair-stepped diagonals, 263 x 71.
CImagePtr PatchPicture(Fmt format);
// The bytes of one case on `threads` pool threads, the generator and tick count fixed.
uint32_t CellChecksum(const PinnedCase& c, Fmt format, Sel selection, int32_t threads, int32_t width = 263,
                      int32_t height = 71);

// The checksum makers of the tables.
uint32_t WalkSum(const PinnedCase& c, Fmt f, Sel s);              // WalkPicture
uint32_t TallWalkSum(const PinnedCase& c, Fmt f, Sel s);          // WalkPicture 420 rows tall
uint32_t RampsSum(const PinnedCase& c, Fmt f, Sel s);             // NoisyRamps
uint32_t SeededRampsSum(const PinnedCase& c, Fmt f, Sel s);       // NoisyRamps, seeded
uint32_t TallSeededRampsSum(const PinnedCase& c, Fmt f, Sel s);   // NoisyRamps 301 x 307, seeded
uint32_t SeededPatchSum(const PinnedCase& c, Fmt f, Sel s);       // PatchPicture, seeded
uint32_t CellSum(const PinnedCase& c, Fmt f, Sel s);              // CellChecksum on one thread
PinnedChecksumOf WideBandsSum(int32_t threads);                   // CellChecksum 3000 x 240
uint32_t UnselectedSum(const PinnedCase& c, Fmt f, Sel);          // NoisyRamps without a selection

// The thread checks some tables had beside their pins: every row's run gives the same
// bytes at any thread count (the frame checks' sweep), and on four threads as on one on
// a picture of several row bands.
void ExpectSameBytesAtAnyThreadCount(const std::vector<CaseRow>& rows);
void ExpectCellsOnOneThreadAndOnFour(const std::vector<CaseRow>& rows);

}  // namespace golden
