#pragma once
// The picture the filter benchmarks run on: a copy of the shared colour picture with a
// selection in its default state and its original bytes, and the same bytes as an
// OpenCV matrix for the peers.
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "image/selection/cselection.h"
#include "opencv_peer.h"

namespace bench {

struct FilterPicture {
  CImage img;
  CSelection sel;
  std::vector<uint8_t> original;
  FilterPicture() {
    const CImage& from = ColourPicture();
    img.CreateNewImage(from.Width(), from.Height(), 24, 0);
    std::memcpy(img.Pointer(), from.Pointer(), size_t(from.Stride()) * size_t(from.Height()));
    sel.CreateNewSelection(img.Width(), img.Height());
    img.SetSelection(&sel);
    original.assign(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
  void Restore() { std::memcpy(img.Pointer(), original.data(), original.size()); }
};

inline FilterPicture& TheFilterPicture() {
  static FilterPicture p;
  return p;
}

#ifdef TL_HAVE_OPENCV
// The original picture as a matrix of its own.
inline cv::Mat& PeerPicture() {
  static cv::Mat m = [] {
    FilterPicture& p = TheFilterPicture();
    cv::Mat wrap(p.img.Height(), p.img.Width(), CV_8UC3, p.original.data(), size_t(p.img.Stride()));
    return wrap.clone();
  }();
  return m;
}
// Argument 1 of the filter benchmarks: 1 for one thread, otherwise all.
inline void PeerThreads(const benchmark::State& s) { cv::setNumThreads(s.range(1) == 1 ? 1 : -1); }
#endif

}  // namespace bench
