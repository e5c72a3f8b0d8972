#pragma once
// The width sweep of a kernel with wide forms: rows of every width from 1 to kMaxWidth
// (every residue modulo 64, both sides of each threshold the kernel tests), starting at
// every offset from a 64-byte boundary, with strides that are no multiple of 64, run at
// every lane level the processor reaches. Each level's bytes (and whatever else the
// kernel returns) must equal the plain form's.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/simd.h"
#include "image/cimage.h"
#include "support/golden_table.h"

namespace lanesweep {

inline constexpr int32_t kMaxWidth = 1100;
inline constexpr int32_t kLine = 64;

// Bytes starting `offset` bytes past a 64-byte boundary and ending where their
// allocation ends, so that the sanitizers see any access past them.
class Block {
 public:
  Block(size_t size, int32_t offset)
      : base_(new (std::align_val_t(kLine)) uint8_t[size_t(offset) + size]), offset_(offset), size_(size) {}
  uint8_t* data() const { return base_.get() + offset_; }
  size_t size() const { return size_; }
  std::vector<uint8_t> Bytes() const { return {data(), data() + size_}; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t(kLine)); }
  };
  std::unique_ptr<uint8_t[], Free> base_;
  int32_t offset_;
  size_t size_;
};

// Seeded bytes in runs of 0, of 255 and of mixed values, long and short, so that a
// step of a kernel may lie inside a run, cross a run's end or hold no run at all.
void FillRuns(uint8_t* p, size_t n, uint32_t seed);

// One case of the sweep: `height` rows of `width` units.
struct Rows {
  int32_t width, height;
  int32_t inOffset, outOffset;  // of the first row from a 64-byte boundary
  int64_t inStride, outStride;  // in bytes, no multiple of 64
};

// The bytes of a unit of the input and of the output, the rows a case has, and the
// widths around which the kernel changes its steps (each of these, and its neighbours,
// runs at every start offset).
struct Shape {
  int32_t inUnit = 1, outUnit = 1;
  int32_t height = 2;
  std::initializer_list<int32_t> thresholds = {};
};

std::vector<Rows> Cases(const Shape& shape);

// The case in words, for the failure messages.
std::string Describe(const Rows& r, Simd::Level level);

// Runs kernel(in, out, rows) for every case at every level, the input and output
// filled by FillRuns; the kernel may read `out` as well (the in-place kernels). It
// returns what else must match (results, counts), as a vector of integers. Stops at the
// first difference.
template <class Kernel>
void Sweep(const Shape& shape, Kernel kernel) {
  for (const Rows& r : Cases(shape)) {
    const size_t inSize = size_t(r.inStride) * size_t(r.height - 1) + size_t(r.width) * size_t(shape.inUnit);
    const size_t outSize = size_t(r.outStride) * size_t(r.height - 1) + size_t(r.width) * size_t(shape.outUnit);
    const uint32_t seed = uint32_t(r.width) * 2654435761u + uint32_t(r.inOffset);
    std::vector<uint8_t> plainOut;
    std::vector<int64_t> plainExtra;
    for (const Simd::Level level : Simd::kEveryLevel) {
      const Simd::ScopedCap cap(level);
      if (Simd::Active() != level) continue;  // the processor stops below
      Block in(inSize, r.inOffset), out(outSize, r.outOffset);
      FillRuns(in.data(), inSize, seed);
      FillRuns(out.data(), outSize, seed ^ 0x5bd1e995u);
      const std::vector<int64_t> extra = kernel(static_cast<const uint8_t*>(in.data()), out.data(), r);
      if (level == Simd::kPlain) {
        plainOut = out.Bytes();
        plainExtra = extra;
        continue;
      }
      const std::vector<uint8_t> bytes = out.Bytes();
      if (bytes != plainOut || extra != plainExtra) {
        size_t at = 0;
        while (at < bytes.size() && bytes[at] == plainOut[at]) ++at;
        ADD_FAILURE() << "differs from the plain form: " << Describe(r, level)
                      << (at < bytes.size() ? ", first at output byte " + std::to_string(at) : ", in the results");
        return;
      }
    }
  }
}

// The sweep of an operation on pictures: for each width, a picture 64 pixels wider of
// `height` rows in each format given, whose selected columns start
// at a pixel that walks through every residue modulo 64 (every start offset of the row
// the operation walks), run at every level; each level's bytes must equal the plain
// level's. Widths around the thresholds run at every start. Without selectColumns the
// operation gets the whole picture (the picture then only starts its rows at the
// offsets its strides give).
void SweepImage(std::initializer_list<golden::Fmt> formats, const Shape& shape,
                const std::function<void(CImage&)>& operation, bool selectColumns = true);

}  // namespace lanesweep
