#pragma once
#include <cstring>
#include <memory>
#include <new>

#include "image/cimage.h"

// For the operations whose working memory grows as they go (lists of pixels that change
// from pass to pass): a copy of the pixels is had first, and a failure half way puts it
// back before the refusal goes on, so the picture is never left half changed.
template <class Body>
auto WithPixelsKept(CImage& img, Body&& body) {
  const size_t bytes = img.Pointer() ? size_t(img.Stride()) * size_t(img.Height()) : 0;
  const std::unique_ptr<uint8_t[]> kept(new uint8_t[bytes]);
  if (bytes) std::memcpy(kept.get(), img.Pointer(), bytes);
  try {
    return body();
  } catch (const std::bad_alloc&) {
    if (bytes) std::memcpy(img.Pointer(), kept.get(), bytes);
    throw;
  }
}
