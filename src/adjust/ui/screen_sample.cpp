/*
 * Copies the pixels a view currently shows into a small image that an operation can work on, and
 * restores them on request. Take reduces the view's column and row tables to their distinct
 * entries, copies the pixels where those cross and keeps a byte copy of the result. Reset writes
 * that copy back, while Clear drops the sample with its maps.
 */
#include "adjust/ui/screen_sample.h"

#include <cstring>

#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "view/canvas.h"

namespace adjust_ui {

namespace {

// The distinct values of a non-decreasing table, and each entry's index among them.
std::vector<int32_t> Distinct(const std::vector<int32_t>& table, std::vector<int32_t>& index) {
  std::vector<int32_t> values;
  index.resize(table.size());
  for (size_t k = 0; k < table.size(); ++k) {
    // Comparing with the last value alone is enough because equal entries are adjacent: 5 5 7 7 9
    // gives the values 5 7 9 and the index 0 0 1 1 2.
    if (values.empty() || values.back() != table[k]) values.push_back(table[k]);
    index[k] = int32_t(values.size()) - 1;
  }
  return values;
}

bool SameMap(const view::NearestMap& a, const view::NearestMap& b) {
  return a.FirstCol == b.FirstCol && a.FirstRow == b.FirstRow && a.Cols == b.Cols && a.Rows == b.Rows;
}

}  // namespace

ScreenSample::Taking ScreenSample::Take(const Canvas& view, const CImage& from) {
  if (!from.Pointer() || !view.Cimg || from.Width() != view.Cimg->Width() || from.Height() != view.Cimg->Height() ||
      from.PixelFormat() != view.Cimg->PixelFormat() || !Canvas::DrawsByMap(from.PixelFormat()))
    return Taking::Refused;
  const view::NearestMap shown = view.VisibleImageMap();
  if (shown.Empty()) return Taking::NothingShown;
  // The source is compared by address, not by its pixels, so Clear is needed once its contents
  // change. Kept also leaves earlier work in the sample, which Reset undoes.
  if (image_ && from_ == &from && SameMap(shown, shown_)) return Taking::Kept;

  view::NearestMap map;
  map.FirstCol = shown.FirstCol;
  map.FirstRow = shown.FirstRow;
  const std::vector<int32_t> cols = Distinct(shown.Cols, map.Cols), rows = Distinct(shown.Rows, map.Rows);
  CImagePtr image = CImage::New();
  const int32_t bits = Utility::GetPixelFormatBits(from.PixelFormat());
  if (!image->CreateNewImage(int32_t(cols.size()), int32_t(rows.size()), bits, 0)) return Taking::Refused;
  image->SetPixelFormat(from.PixelFormat());
  image->CopyPaletteFrom(from);
  const size_t bpp = size_t(bits / 8);
  for (size_t j = 0; j < rows.size(); ++j) {
    const uint8_t* s = from.Pointer() + int64_t(rows[j]) * from.Stride();
    uint8_t* d = image->Pointer() + int64_t(j) * image->Stride();
    for (size_t i = 0; i < cols.size(); ++i) std::memcpy(d + i * bpp, s + size_t(cols[i]) * bpp, bpp);
  }
  // No selection of its own: the operations take the whole sample.
  image->SetSelection(&everything_);
  // This is the first change to the sample held; the refusals all come before it, so a refused
  // Take leaves the old sample whole.
  pristine_.assign(image->Pointer(), image->Pointer() + size_t(image->Stride()) * size_t(image->Height()));
  image_ = std::move(image);
  shown_ = shown;
  map_ = std::move(map);
  columns_ = cols;
  rows_ = rows;
  from_ = &from;
  return Taking::Taken;
}

void ScreenSample::Reset() {
  // An image whose byte size has changed since Take is left as it is, because the copy would no
  // longer fit it.
  if (image_ && pristine_.size() == size_t(image_->Stride()) * size_t(image_->Height()))
    std::memcpy(image_->Pointer(), pristine_.data(), pristine_.size());
}

void ScreenSample::Clear() {
  image_.reset();
  pristine_.clear();
  shown_ = {};
  map_ = {};
  columns_.clear();
  rows_.clear();
  from_ = nullptr;
}

}  // namespace adjust_ui
