#pragma once
#include <cstdint>
#include <vector>

#include "image/cimage_fwd.h"
#include "image/selection/cselection.h"
#include "view/nearest_copy.h"

class Canvas;

namespace adjust_ui {

// The pixels of a document that its view shows at the present zoom and scroll, one for
// every distinct image column and row on the screen, as a small image of the document's
// own format with everything selected. An operation that maps each pixel by itself alone
// gives on it exactly the pixels it would show on the whole document, at the cost of
// what the screen holds (at 29 % a tenth of a 12 MP photo).
class ScreenSample {
 public:
  enum class Taking {
    Kept,          // the view still shows the pixels of the sample held
    Taken,         // a new sample (as taken, not yet worked on)
    NothingShown,  // the view shows no pixel of the document
    Refused,       // the view's copy cannot take one (the palette formats), or no memory
  };
  // Takes the sample of `from` (a copy of the view's document, of the same size and
  // format) as the view shows it now; nothing to do when the view still shows the same
  // pixels. Without a new sample the one held stays.
  Taking Take(const Canvas& view, const CImage& from);
  // The sample's pixels back to those it was taken from.
  void Reset();
  // Lets the sample go; the next Take makes a new one.
  void Clear();
  CImage& Image() { return *image_; }
  const CImage& Image() const { return *image_; }
  // The view's map with its indexes into the sample.
  const view::NearestMap& Map() const { return map_; }
  // The document's columns and rows the sample's columns and rows were taken from.
  const std::vector<int32_t>& SourceColumns() const { return columns_; }
  const std::vector<int32_t>& SourceRows() const { return rows_; }

 private:
  // The sample's selection (nothing selected: all of it), held while the sample lives.
  CSelection everything_;
  CImagePtr image_;
  std::vector<uint8_t> pristine_;
  view::NearestMap shown_;  // the view's map (image columns and rows) it was taken for
  view::NearestMap map_;
  std::vector<int32_t> columns_, rows_;
  const CImage* from_ = nullptr;
};

}  // namespace adjust_ui
