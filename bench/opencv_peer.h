#pragma once
// OpenCV, when the benchmarks are built with it (TL_HAVE_OPENCV).
#ifdef TL_HAVE_OPENCV
// The library's headers mix enumerations in arithmetic, which C++20 warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-enum-enum-conversion"
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#pragma GCC diagnostic pop

namespace bench {

// The usual edge strength: two 3 x 3 Sobel passes and their magnitude, back to bytes.
// The buffers are the caller's and the float planes kept from call to call, so a timed
// loop allocates once (fresh planes would time the page faults of 300 MB a call).
inline const cv::Mat& PeerSobelMagnitude(const cv::Mat& src, cv::Mat& gx, cv::Mat& gy, cv::Mat& mag) {
  thread_local cv::Mat fx, fy, fmag;
  cv::Sobel(src, gx, CV_16S, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
  cv::Sobel(src, gy, CV_16S, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
  gx.convertTo(fx, CV_32F);
  gy.convertTo(fy, CV_32F);
  cv::magnitude(fx.reshape(1), fy.reshape(1), fmag);
  fmag.convertTo(mag, CV_8U);
  return mag;
}

}  // namespace bench
#endif
