// Wind: streaks blown rightward out of the edges of each row of the work box, the whole
// width of the box, one row after the other. A leftward wind reverses the row, blows it
// rightward and reverses it back. Each row is copied into a buffer with three black,
// clear pixels after it (the neighbours of its last pixels), changed there and blended
// back by the mask, alpha like a colour. An edge is where the difference summed over the
// channels to a pixel further along exceeds Threshold per channel: |Z - A| (edge 0), A -
// Z (1: falls only) or Z - A (any other: rises only).
//
// Winds fades a streak of random length from the edge pixel toward the colour three
// pixels on; Blast copies the edge pixel over a fixed length and now and then leaves a
// few rows out. Both draw inside their rows, carrying the table position (Winds) and
// the gusts (Blast) from row to row, so the rows run in order on one thread.
//
// Draws, after reseeding from the clock:
//   Winds: 10001 first, length table entry k = round(1024 r) (0 .. 1024); then, inside a
//     streak, one whenever the table position runs past 9999 (it goes on at round(9999 r)).
//   Blast: one per edge found (a gust when floor(11 r) > 7), then one per row with a gust
//     (floor(3 r) + 1 rows after it are left out, never past the box's last row).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr const char* kCaption = FilterCaption("Wind", CaptionAt::Operation);
constexpr int32_t kTableSize = 10001;
// Streak lengths far beyond any row, held so that their weights stay in 64 bits.
constexpr int64_t kLongestStreak = int64_t(1) << 30;

enum class Edge { Both, Falls, Rises };

// D(A, Z) of the pixel a and the pixel z further along.
template <int kBpp, Edge kEdge>
inline int32_t Difference(const uint8_t* a, const uint8_t* z) {
  int32_t d = 0;
  for (int c = 0; c < kBpp; ++c) {
    if constexpr (kEdge == Edge::Both) d += std::abs(z[c] - a[c]);
    else if constexpr (kEdge == Edge::Falls) d += a[c] - z[c];
    else d += z[c] - a[c];
  }
  return d;
}

template <int kBpp>
void ReversePixels(uint8_t* row, int32_t lengthBytes) {
  const int32_t n = lengthBytes / kBpp;
  for (int32_t i = 0, j = n - 1; i < j; ++i, --j)
    for (int c = 0; c < kBpp; ++c) std::swap(row[i * kBpp + c], row[j * kBpp + c]);
}

void ReverseRow(uint8_t* row, int32_t lengthBytes, int32_t bpp) {
  if (bpp == 3) CImage::ReverseRow24(row, lengthBytes);
  else if (bpp == 4) CImage::ReverseRow32(row, lengthBytes);
  else CImage::ReverseRow8(row, lengthBytes);
}

int64_t FloorDivide(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The rows of the work box through one row buffer.
struct RowBuffer {
  CImage& Img;
  platform::Rect Box;
  int32_t Bpp, W;
  bool Leftward;
  MaskReader Mask;
  std::vector<uint8_t> Bytes;

  RowBuffer(CImage& img, const platform::Rect& box, int32_t bpp, int32_t direction)
      : Img(img), Box(box), Bpp(bpp), W(box.Right - box.Left + 1), Leftward(direction == 0),
        Mask(MaskReader::Of(img)), Bytes(size_t(W + 3) * size_t(bpp), 0) {}

  uint8_t* Row(int32_t y) const { return Img.Pointer() + int64_t(y) * Img.Stride() + int64_t(Box.Left) * Bpp; }
  // Runs pass(buffer) over row y and blends the row back by its mask.
  template <class Pass>
  void Blow(int32_t y, Pass&& pass) {
    std::memcpy(Bytes.data(), Row(y), size_t(W) * size_t(Bpp));
    if (Leftward) ReverseRow(Bytes.data(), W * Bpp, Bpp);
    pass(Bytes.data());
    if (Leftward) ReverseRow(Bytes.data(), W * Bpp, Bpp);
    auto put = [&](int32_t at, int32_t x0, int32_t x1, const uint8_t* m) {
      BlendRowByMask(Row(at), Bytes.data(), m, x1 - x0 + 1, Bpp, Bpp);
    };
    const SelectedRow span{y, Box.Left, Box.Right};
    RunSelectedRows(Mask, &span, 0, 1, put);
  }
};

// One Winds pass over positions 0 .. w - 1 of the buffer; p is the table position.
template <int kBpp, Edge kEdge>
void WindsPass(uint8_t* buf, int32_t w, int64_t t, int64_t strength, const std::vector<int32_t>& table, int32_t& p) {
  auto px = [buf](int64_t i) { return buf + i * kBpp; };
  for (int32_t i = 0; i < w; ++i) {
    if (Difference<kBpp, kEdge>(px(i), px(i + 3)) <= t) continue;
    int32_t colour[kBpp], delta[kBpp];
    for (int c = 0; c < kBpp; ++c) {
      colour[c] = px(i)[c];
      delta[c] = px(i + 3)[c] - colour[c];
    }
    if (p > 9999) p = 0;
    const int64_t length = FloorDivide(int64_t(table[size_t(p) + 1]) * strength, table[size_t(p)] < 257 ? 256 : 1024);
    ++p;
    int64_t n = std::clamp<int64_t>(length, -1, kLongestStreak) + 1, s = (n + 1) * n;
    const int64_t last = std::min<int64_t>(int64_t(i) + 3 + n - 1, w - 1);
    for (int64_t j = int64_t(i) + 3; j <= last; ++j) {
      if (table[size_t(p)] <= 511 && Difference<kBpp, kEdge>(px(i), px(j)) <= t) continue;
      if (p > 9999) p = RoundHalfEven(platform::Rnd::Next() * 9999);
      uint8_t* q = px(j);
      for (int c = 0; c < kBpp; ++c) {
        colour[c] = int32_t(std::clamp<int64_t>(colour[c] + n * delta[c] * 2 / s, 0, 255));
        q[c] = uint8_t((q[c] + 2 * colour[c]) / 3);
      }
      if (Difference<kBpp, kEdge>(q, px(j + 3)) > t) {
        for (int c = 0; c < kBpp; ++c) delta[c] = px(j + 3)[c] - colour[c];
        s = (n + 1) * n;
      }
      --n;
      ++p;
    }
  }
}

// One Blast pass; true when a gust was drawn.
template <int kBpp, Edge kEdge>
bool BlastPass(uint8_t* buf, int32_t w, int64_t t, int64_t strength) {
  auto px = [buf](int64_t i) { return buf + i * kBpp; };
  bool gust = false;
  int64_t i = 0;
  while (i <= w - 1) {
    if (Difference<kBpp, kEdge>(px(i), px(i + 1)) <= t) {
      ++i;
      continue;
    }
    const int64_t last = std::min<int64_t>(i + strength - 1, w - 1);
    for (int64_t j = i + 1; j <= last; ++j) std::memcpy(px(j), px(i), kBpp);
    if (std::floor(platform::Rnd::Next() * 11) > 7) gust = true;
    // A streak without length still moves on, so the same edge is not found again.
    i += std::max<int64_t>(strength, 1);
  }
  return gust;
}

// Calls run.template operator()<kBpp, kEdge>() for the format's size and the edge code.
template <class Run>
void Dispatch(int32_t bpp, int32_t edge, Run&& run) {
  ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() {
    if (edge == 0) run.template operator()<kBpp, Edge::Both>();
    else if (edge == 1) run.template operator()<kBpp, Edge::Falls>();
    else run.template operator()<kBpp, Edge::Rises>();
  });
}

}  // namespace

void CImage::ReverseRow24(uint8_t* row, int32_t lengthBytes) { ReversePixels<3>(row, lengthBytes); }
void CImage::ReverseRow32(uint8_t* row, int32_t lengthBytes) { ReversePixels<4>(row, lengthBytes); }
void CImage::ReverseRow8(uint8_t* row, int32_t lengthBytes) { ReversePixels<1>(row, lengthBytes); }

bool CImage::Winds(int32_t threshold, int32_t strength, int32_t direction, int32_t edge) {
  const platform::Rect box = WorkBoxOf(*this);
  const int32_t bpp = FilterBytesPerPixel(*this);
  platform::Rnd::SeedFromClock();
  std::vector<int32_t> table(kTableSize);
  for (int32_t& e : table) e = RoundHalfEven(1024 * platform::Rnd::Next());
  if (bpp == 0 || box.Left > box.Right) return true;
  RowBuffer rows(*this, box, bpp, direction);
  const int64_t t = int64_t(threshold) * bpp;
  int32_t p = 0;
  Dispatch(bpp, edge, [&]<int kBpp, Edge kEdge>() {
    for (int32_t y = box.Top; y <= box.Bottom; ++y)
      rows.Blow(y, [&](uint8_t* buf) { WindsPass<kBpp, kEdge>(buf, rows.W, t, strength, table, p); });
  });
  return true;
}

bool CImage::Blast(int32_t threshold, int32_t strength, int32_t direction, int32_t edge) {
  const platform::Rect box = WorkBoxOf(*this);
  const int32_t bpp = FilterBytesPerPixel(*this);
  platform::Rnd::SeedFromClock();
  if (bpp == 0 || box.Left > box.Right) return true;
  RowBuffer rows(*this, box, bpp, direction);
  const int64_t t = int64_t(threshold) * bpp;
  Dispatch(bpp, edge, [&]<int kBpp, Edge kEdge>() {
    for (int32_t y = box.Top; y <= box.Bottom; ++y) {
      bool gust = false;
      rows.Blow(y, [&](uint8_t* buf) { gust = BlastPass<kBpp, kEdge>(buf, rows.W, t, strength); });
      if (gust) y += int32_t(std::floor(platform::Rnd::Next() * 3)) + 1;
    }
  });
  return true;
}

bool CImage::Wind(int32_t strong, int32_t threshold, int32_t strength, int32_t direction, int32_t edge) {
  return RunFilter(*this, kCaption, [&] {
    if (strong == 0) Winds(threshold, strength, direction, edge);
    else Blast(threshold, strength, direction, edge);
    return false;
  });
}
