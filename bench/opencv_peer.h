#pragma once
// OpenCV, when the benchmarks are built with it (TL_HAVE_OPENCV).
#ifdef TL_HAVE_OPENCV
// The library's headers mix enumerations in arithmetic, which C++20 warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-enum-enum-conversion"
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#pragma GCC diagnostic pop
#endif
