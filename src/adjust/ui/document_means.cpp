/*
 * Holds two levels of cached means: a plane for the whole document at one radius, and the part of
 * it that matches the last screen sample. RunOnSample asks Of for the plane, picks out the sampled
 * columns and rows, and runs the command with them. The sample level depends on the plane, so
 * replacing the plane drops both.
 */
#include "adjust/ui/document_means.h"

#include <cstring>
#include <new>
#include <vector>

#include "adjust/ui/screen_sample.h"
#include "image/cimage.h"

namespace adjust_ui {

const shadowhighlight::MeansPlane* DocumentMeans::Of(const CImage& backup, int32_t radius) {
  // The backup is recognised by address and size, not by content, so its pixels must stay
  // unchanged between calls.
  if (plane_.Bytes && of_ == &backup && radius_ == radius && plane_.Width == backup.Width() &&
      plane_.Height == backup.Height())
    return &plane_;
  plane_ = {};
  of_ = nullptr;
  // A new plane may be allocated at the old address, so the sample's mark is cleared too;
  // otherwise stale sample means could pass as current.
  sampleOf_ = nullptr;
  try {
    plane_ = shadowhighlight::MeansOf(backup, radius);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!plane_.Bytes) return nullptr;
  of_ = &backup;
  radius_ = radius;
  return &plane_;
}

bool DocumentMeans::RunOnSample(CImage& sample, const ScreenSample& taken, const CImage& backup,
                                const shadowhighlight::Values& v) {
  const shadowhighlight::MeansPlane* whole = Of(backup, v.Radius);
  const std::vector<int32_t>& cols = taken.SourceColumns();
  const std::vector<int32_t>& rows = taken.SourceRows();
  if (!whole || cols.size() != size_t(sample.Width()) || rows.size() != size_t(sample.Height())) return false;
  // The same pixels of the same means as the last run: the sample's means are at hand.
  if (!sampleMeans_.Bytes || sampleOf_ != whole->Bytes.get() || cols != sampleCols_ || rows != sampleRows_) {
    sampleMeans_ = {};
    // Set again only after the copy is complete, so a failed allocation leaves nothing that looks
    // reusable.
    sampleOf_ = nullptr;
    const int32_t channels = whole->Channels;
    try {
      sampleMeans_.Bytes.reset(new uint8_t[cols.size() * rows.size() * size_t(channels)]);
      sampleCols_ = cols;
      sampleRows_ = rows;
    } catch (const std::bad_alloc&) {
      sampleMeans_ = {};
      return false;
    }
    sampleMeans_.Width = sample.Width(), sampleMeans_.Height = sample.Height(), sampleMeans_.Channels = channels;
    for (size_t j = 0; j < rows.size(); ++j) {
      // Rows are packed without padding: with 100 columns and 3 channels, row 2 starts at byte
      // 600.
      uint8_t* d = sampleMeans_.Bytes.get() + j * cols.size() * size_t(channels);
      const uint8_t* s = whole->At(0, rows[j]);
      if (channels == 1) {
        for (size_t i = 0; i < cols.size(); ++i) d[i] = s[cols[i]];
        continue;
      }
      for (size_t i = 0; i < cols.size(); ++i, d += 3) {
        const uint8_t* m = s + size_t(cols[i]) * 3;
        d[0] = m[0], d[1] = m[1], d[2] = m[2];
      }
    }
    sampleOf_ = whole->Bytes.get();
  }
  return shadowhighlight::ShadowHighlightWithMeans(sample, v, sampleMeans_);
}

}  // namespace adjust_ui
