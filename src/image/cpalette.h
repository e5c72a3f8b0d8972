#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;

// The candidate palettes of the indexed-colour conversion. Every generator returns
// zero-based ARGB values (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7), the
// layout of ColorPalette entries. Only GetOctreePalette keeps working state (the last
// tree stays in place until the next call); the other generators are static and can be
// called on the class or on an object.
class CPalette {
 public:
  // One node of the colour octree. PixelCount is the number of pixels counted into a
  // leaf, or the number of children made under an inner node.
  struct OctreeNode {
    bool IsLeaf = false;
    bool InList = false;
    // 64-bit sums, so an image larger than the usual 512 x 512 copy cannot overflow them.
    int64_t SumRed = 0, SumGreen = 0, SumBlue = 0;
    int32_t PixelCount = 0;
    std::array<int32_t, 8> Child{};  // indexed by 4 r + 2 g + b; 0 is none
    int32_t Next = 0;                // next node of a level list or of the free list
  };

  // `count` colours of a 24- or 32-bit image (32-bit pixels put over white), most
  // frequent first; unused entries are opaque black. `depth` is clamped to 1..8.
  // Other formats count nothing. Fewer than one colour asked gives an empty array.
  std::vector<uint32_t> GetOctreePalette(const CImage& img, int32_t count, int32_t depth);

  // `count` entries from 4096 buckets on the top four bits of each channel, most
  // frequent first; only 24- and 32-bit images are counted.
  static std::vector<uint32_t> GetPopularityPalette(const CImage& img, int32_t count);

  // The distinct colours of a 24- or 32-bit image in the order of their first
  // appearance. `count` counts on from the value given; false as soon as a 257th
  // colour is met (`count` is then 257 and `palette` holds the first 256). Other
  // formats give false with `count` unchanged and an empty `palette`.
  static bool GetExactPalette(const CImage& img, int32_t& count, std::vector<uint32_t>& palette);

  // 216 web-safe colours; with useOpacity a 217th, fully transparent black.
  static std::vector<uint32_t> GetWebPalette(bool useOpacity);
  static std::vector<uint32_t> GetMacSystemPalette();
  static std::vector<uint32_t> GetWindowsSystemPalette();
  // n^3 evenly spaced colours, n the largest whole number with n^3 <= count (at least
  // 2, at most 6); with useOpacity one more, fully transparent black.
  static std::vector<uint32_t> GetUniformPalette(int32_t count, bool useOpacity);

  // ---- Octree working state and steps (public for the tests) ----
  void AddOctreeColor(int32_t node, int32_t level, uint8_t red, uint8_t green, uint8_t blue);
  bool ReduceOctree();
  int32_t NewOctreeNode();

  const std::vector<OctreeNode>& Nodes() const { return nodes_; }  // index 0 unused
  int32_t NodeCount() const { return nodeCount_; }
  int32_t MaxDepth() const { return maxDepth_; }
  int32_t FreeNode() const { return freeNode_; }
  int32_t LeafCount() const { return leafCount_; }
  int32_t LevelHead(int32_t level) const { return levelHead_[std::size_t(level - 1)]; }

 private:
  void ResetOctree(int32_t depth);

  std::vector<OctreeNode> nodes_;
  int32_t nodeCount_ = 0;
  int32_t maxDepth_ = 0;
  int32_t freeNode_ = 0;
  int32_t leafCount_ = 0;
  std::array<int32_t, 8> levelHead_{};
};
