/*
 * Shares the built-in picture, a blank window image and pixel checks among the about-box tests.
 */
#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

#include "dialogs/about/frm_about.h"
#include "dialogs/about/padded_photo.h"

namespace about_test {

constexpr int32_t W = FrmAbout::kWidth, H = FrmAbout::kHeight;

// Fetched on first use and kept, so the reference stays valid for the whole run.
inline const std::vector<uint8_t>& Photo() {
  static const std::vector<uint8_t> bytes = FrmAbout::BuiltInContents().Photo;
  return bytes;
}

inline const PaddedPhoto& Padded() {
  static const PaddedPhoto photo(Photo(), W, H);
  return photo;
}

inline QImage Window() {
  QImage window(W, H, QImage::Format_RGB32);
  // Starts in magenta, so pixels an effect fails to paint stand out.
  window.fill(Qt::magenta);
  return window;
}

// Drops the alpha byte, so black is plain 0.
inline uint32_t Shown(const QImage& window, int32_t x, int32_t y) { return window.pixel(x, y) & 0xFFFFFFu; }

inline bool AllBlack(const QImage& window) {
  for (int32_t y = 0; y < window.height(); ++y)
    for (int32_t x = 0; x < window.width(); ++x)
      if (Shown(window, x, y) != 0) return false;
  return true;
}

}  // namespace about_test
