/*
 * Draws a moving sky by adding three noise layers cell by cell and looking the sum up in a
 * palette. The constructor builds the layers and the wrap tables once; after that a frame only
 * shifts the layer offsets and reads through the tables. Pointer moves change nothing but the
 * drift, which the next frame picks up.
 */
#include "dialogs/about/cloud_effect.h"

#include "base/pixel_math.h"
#include "dialogs/about/window_frame.h"
#include "platform/rnd.h"

namespace {

constexpr int32_t kGrid = 256;

// Entry k: red = green = k / 3, blue 255, from pure blue to white.
std::array<uint32_t, 768> BuildSkyPalette() {
  std::array<uint32_t, 768> palette{};
  for (uint32_t k = 0; k < palette.size(); ++k) palette[k] = (k / 3) << 16 | (k / 3) << 8 | 255u;
  return palette;
}

}  // namespace

CloudEffect::CloudEffect(int32_t width, int32_t height)
    : w_(width), h_(height), frame_(size_t(width) * size_t(height), 0), palette_(BuildSkyPalette()) {
  for (auto& layer : layers_) MakeCloudLayer(layer, width, height);
  columnWrap_.resize(size_t(2 * width + 1));
  rowWrap_.resize(size_t(2 * height + 1));
  // An offset below width plus a column below width stays under 2 x width, so the inner loop can
  // look up the wrapped column without a division.
  for (int32_t k = 0; k <= 2 * width; ++k) columnWrap_[size_t(k)] = k % width;
  for (int32_t k = 0; k <= 2 * height; ++k) rowWrap_[size_t(k)] = (k % height) * width;
}

int32_t CloudEffect::DisplaceValue(int32_t value, int32_t amplitude) {
  // The result lies within half the amplitude of value: 100 with amplitude 16 gives 92 to 108. The
  // limit of 255 also keeps the sum of three layers at 765 or less, inside the 768 palette
  // entries.
  return Clamp(RoundHalfEven(platform::Rnd::Next() * amplitude + value - amplitude / 2.0), 0, 255);
}

void CloudEffect::MakeCloudLayer(std::vector<int32_t>& layer, int32_t width, int32_t height) {
  std::vector<int32_t> grid(size_t(kGrid) * kGrid, 0);
  auto m = [&](int32_t row, int32_t column) -> int32_t& { return grid[size_t(row) * kGrid + size_t(column)]; };
  // Each pass halves the cell size and with it the random amplitude, from 2048 at s = 256 down to
  // 16 at s = 2, so large shapes come first and fine detail last.
  for (int32_t s = kGrid; s >= 2; s /= 2) {
    const int32_t amplitude = 8 * s, h = s / 2;
    for (int32_t x = 0; x < kGrid; x += s) {
      for (int32_t y = 0; y < kGrid; y += s) {
        // Neighbours past the edge wrap to the other side, which lets the grid tile. At s = 256
        // all four corners are cell (0, 0), which stays 0.
        const int32_t x2 = (x + s) % kGrid, y2 = (y + s) % kGrid;
        const int32_t c00 = m(y, x), c01 = m(y, x2), c10 = m(y2, x), c11 = m(y2, x2);
        m(y + h, x + h) = DisplaceValue((c00 + c01 + c10 + c11) / 4, amplitude);
        if (x == 0) m(y, x + h) = DisplaceValue((c00 + c01) / 2, amplitude);
        if (y == 0) m(y + h, x) = DisplaceValue((c00 + c10) / 2, amplitude);
        m(y2, x + h) = DisplaceValue((c10 + c11) / 2, amplitude);
        m(y + h, x2) = DisplaceValue((c01 + c11) / 2, amplitude);
      }
    }
  }
  layer.assign(size_t(width) * size_t(height), 0);
  for (int32_t j = 0; j < height; ++j) {
    const int32_t row = RoundHalfEven(j * (255.0 / height));
    for (int32_t k = 0; k < width; ++k) layer[size_t(j) * size_t(width) + size_t(k)] = m(row, RoundHalfEven(k * (255.0 / width)));
  }
}

void CloudEffect::DrawFrame(QImage& window) {
  DrawCloudFrame();
  AboutFrame::ShowBottomUp(frame_, w_, h_, window);
}

void CloudEffect::PointerMoved(double x, double y) {
  // A falling X offset moves the picture right, so the clouds follow the pointer. Rows are stored
  // bottom first, which is why a pointer moving down needs a positive Y drift.
  driftX_ = x > lastX_ ? -2 : (x < lastX_ ? 2 : 0);
  driftY_ = y > lastY_ ? 2 : (y < lastY_ ? -2 : 0);
  lastX_ = RoundHalfEven(Clamp(x, -1e9, 1e9));
  lastY_ = RoundHalfEven(Clamp(y, -1e9, 1e9));
}

void CloudEffect::DrawCloudFrame() {
  for (int32_t k = 0; k < 3; ++k) {
    Offset& o = offsets_[size_t(k)];
    // Adding the width first keeps the remainder from going negative: offset 0 with drift -2 and
    // width 495 becomes 493. Integer division turns a drift of 2 into 2, 1 and 0 for the three
    // layers.
    o.X = (w_ + driftX_ / (k + 1) + o.X) % w_;
    o.Y = (h_ + driftY_ / (k + 1) + o.Y) % h_;
  }
  const int32_t* l1 = layers_[0].data();
  const int32_t* l2 = layers_[1].data();
  const int32_t* l3 = layers_[2].data();
  const Offset o1 = offsets_[0], o2 = offsets_[1], o3 = offsets_[2];
  for (int32_t i = 0; i < h_; ++i) {
    const int32_t r1 = rowWrap_[size_t(i + o1.Y)], r2 = rowWrap_[size_t(i + o2.Y)], r3 = rowWrap_[size_t(i + o3.Y)];
    const int32_t* c1 = columnWrap_.data() + o1.X;
    const int32_t* c2 = columnWrap_.data() + o2.X;
    const int32_t* c3 = columnWrap_.data() + o3.X;
    uint32_t* out = frame_.data() + size_t(i) * size_t(w_);
    for (int32_t j = 0; j < w_; ++j)
      out[j] = palette_[size_t(l1[r1 + c1[j]] + l2[r2 + c2[j]] + l3[r3 + c3[j]])];
  }
}
