/*
 * Builds a palette by sorting an image's pixels into an octree of colours and merging nodes
 * whenever there are more leaves than colours asked for. GetOctreePalette resets the tree, feeds
 * it pixel by pixel through AddOctreeColor and calls ReduceOctree in between. The averages of the
 * fullest leaves become the palette. Nodes refer to each other by index into one table that can
 * grow, with index 0 meaning none and index 1 the root.
 */
#include "image/cpalette.h"

#include <algorithm>
#include <utility>

#include "image/cimage.h"
#include "base/over_white.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace {
constexpr int32_t kInitialNodes = 100;
// Children are merged in this order, so the sums add up in a fixed sequence.
constexpr int kMergeOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

void CPalette::ResetOctree(int32_t depth) {
  nodes_.assign(size_t(kInitialNodes) + 1, OctreeNode{});
  levelHead_.fill(0);
  maxDepth_ = depth;
  nodeCount_ = 1;
  freeNode_ = 0;
  leafCount_ = 0;
}

// Freed nodes are reused first. With the free list empty, the live nodes fill 1 to nodeCount_
// without gaps, so the raised count is itself the next unused index. The 101st node grows the
// table to hold indices up to 111.
int32_t CPalette::NewOctreeNode() {
  ++nodeCount_;
  if (freeNode_ == 0) {
    const int32_t index = nodeCount_;
    const int32_t last = int32_t(nodes_.size()) - 1;
    // A tenth more at a time keeps the table close to the live tree.
    if (index > last) nodes_.resize(size_t(RoundHalfEven(double(nodeCount_) * 1.1)) + 1);
    return index;
  }
  const int32_t index = freeNode_;
  freeNode_ = nodes_[size_t(index)].Next;
  nodes_[size_t(index)].Child.fill(0);
  return index;
}

// Walks down from the given node, one bit of each channel per level, highest bit first. For (200,
// 100, 50) the slot is 4 at level 1 and 6 at level 2. The walk ends at the first leaf, which may
// lie above maxDepth_ after a merge.
void CPalette::AddOctreeColor(int32_t node, int32_t level, uint8_t red, uint8_t green, uint8_t blue) {
  for (; level <= maxDepth_; ++level) {
    const int shift = 8 - level;
    const int slot = (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
    int32_t child = nodes_[size_t(node)].Child[size_t(slot)];
    if (child == 0) {
      child = NewOctreeNode();  // may grow the table: index afresh below
      nodes_[size_t(node)].Child[size_t(slot)] = child;
      ++nodes_[size_t(node)].PixelCount;
      OctreeNode& made = nodes_[size_t(child)];
      made.IsLeaf = level == maxDepth_;
      made.Next = 0;
      made.PixelCount = 0;
      made.SumRed = made.SumGreen = made.SumBlue = 0;
    }
    OctreeNode& c = nodes_[size_t(child)];
    if (c.IsLeaf) {
      if (c.PixelCount == 0) ++leafCount_;
      ++c.PixelCount;
      c.SumRed += red;
      c.SumGreen += green;
      c.SumBlue += blue;
      return;
    }
    // Each inner node is linked once into the list of its level, where ReduceOctree finds it. The
    // root is never listed, so it is never merged.
    if (!c.InList) {
      c.Next = levelHead_[size_t(level - 1)];
      levelHead_[size_t(level - 1)] = child;
      c.InList = true;
    }
    node = child;
  }
}

// Turns the most recently listed inner node of the deepest occupied level into a leaf. No inner
// node lies deeper, so its children are all leaves and their sums can simply be added. False means
// that no node is left to merge.
bool CPalette::ReduceOctree() {
  int32_t level = std::min(maxDepth_, 8);
  while (level >= 1 && levelHead_[size_t(level - 1)] == 0) --level;
  if (level < 1) return false;

  const int32_t index = levelHead_[size_t(level - 1)];
  levelHead_[size_t(level - 1)] = nodes_[size_t(index)].Next;

  int64_t sumRed = 0, sumGreen = 0, sumBlue = 0;
  int32_t pixels = 0;
  for (int slot : kMergeOrder) {
    const int32_t child = nodes_[size_t(index)].Child[size_t(slot)];
    if (child == 0) continue;
    OctreeNode& c = nodes_[size_t(child)];
    sumRed += c.SumRed;
    sumGreen += c.SumGreen;
    sumBlue += c.SumBlue;
    pixels += c.PixelCount;
    // A leaf is in no level list, so its Next is free to link it into the free list.
    c.Next = freeNode_;
    freeNode_ = child;
    c.IsLeaf = false;
    c.InList = false;
    --nodeCount_;
    --leafCount_;
    nodes_[size_t(index)].Child[size_t(slot)] = 0;
  }
  OctreeNode& merged = nodes_[size_t(index)];
  merged.SumRed = sumRed;
  merged.SumGreen = sumGreen;
  merged.SumBlue = sumBlue;
  merged.PixelCount = pixels;
  merged.IsLeaf = true;
  ++leafCount_;
  return true;
}

std::vector<uint32_t> CPalette::GetOctreePalette(const CImage& img, int32_t count, int32_t depth) {
  // More than eight levels would ask for bits below bit 0.
  ResetOctree(std::clamp(depth, 1, 8));
  if (count <= 0) return {};
  std::vector<uint32_t> result(size_t(count), 0);

  const int32_t format = img.PixelFormat();
  if (img.Pointer() && (format == PixelFormat32bppARGB || format == PixelFormat24bppRGB)) {
    const int bpp = format == PixelFormat32bppARGB ? 4 : 3;
    for (int32_t y = 0; y < img.Height(); ++y) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < img.Width(); ++x, p += bpp) {
        uint8_t b = p[0], g = p[1], r = p[2];
        const int32_t a = bpp == 4 ? p[3] : 255;
        if (a != 255) {
          r = OverWhite(r, a);
          g = OverWhite(g, a);
          b = OverWhite(b, a);
        }
        AddOctreeColor(1, 1, r, g, b);
        // One merge may not be enough: a node with a single child turns into one leaf and leaves
        // the count unchanged. Up to eight leaves can remain under the root even when fewer
        // colours are asked for.
        while (leafCount_ > count)
          if (!ReduceOctree()) break;
      }
    }
  }

  // The order of equal counts follows this exchange sort over the whole table. Its
  // exchanges depend on the counts alone, so it runs on the counts and their record
  // numbers, and the records move once at the end.
  const size_t last = nodes_.size() - 1;
  std::vector<int32_t> counts(nodes_.size()), records(nodes_.size());
  for (size_t i = 0; i <= last; ++i) {
    counts[i] = nodes_[i].PixelCount;
    records[i] = int32_t(i);
  }
  for (size_t i = 1; i < last; ++i)
    for (size_t j = i; j <= last; ++j)
      if (counts[j] > counts[i]) {
        std::swap(counts[i], counts[j]);
        std::swap(records[i], records[j]);
      }
  std::vector<OctreeNode> sorted(nodes_.size());
  for (size_t i = 0; i <= last; ++i) sorted[i] = nodes_[size_t(records[i])];
  nodes_ = std::move(sorted);

  size_t taken = 0;
  for (size_t i = 1; i <= last && taken < result.size(); ++i) {
    const OctreeNode& n = nodes_[i];
    // Inner and freed nodes may also hold a count, so the leaf flag decides.
    if (!n.IsLeaf || n.PixelCount <= 0) continue;
    const double pixels = n.PixelCount;
    // Each channel is the leaf's mean, with halves going to the even number: a sum of 301 over 2
    // pixels gives 150.
    result[taken++] = Utility::PackColor(0, uint8_t(RoundHalfEven(double(n.SumRed) / pixels)),
                                         uint8_t(RoundHalfEven(double(n.SumGreen) / pixels)),
                                         uint8_t(RoundHalfEven(double(n.SumBlue) / pixels)));
  }
  // Gives the colours found their alpha and turns the unused zero entries into opaque black.
  for (uint32_t& e : result) e |= 0xFF000000u;
  return result;
}
