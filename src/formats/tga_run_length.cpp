#include "formats/tga_run_length.h"

#include <cstring>

namespace TgaRunLength {

size_t Decode(const uint8_t* data, size_t size, int bytesPerPixel, uint8_t* out, size_t outPixels) {
  const size_t p = size_t(bytesPerPixel);
  size_t in = 0, done = 0;
  while (done < outPixels && in < size) {
    const uint8_t header = data[in++];
    const size_t n = std::min<size_t>((header & 0x7F) + 1, outPixels - done);
    if (header & 0x80) {
      if (size - in < p) break;
      for (size_t k = 0; k < n; ++k) std::memcpy(out + (done + k) * p, data + in, p);
      in += p;
      done += n;
    } else {
      // A raw packet cut short by the end of the data keeps its whole pixels.
      const size_t whole = std::min(n, (size - in) / p);
      std::memcpy(out + done * p, data + in, whole * p);
      done += whole;
      if (whole < n) break;
      in += ((header & 0x7F) + 1) * p;
    }
  }
  return done;
}

namespace {

class RowEncoder {
 public:
  RowEncoder(int bytesPerPixel, size_t limit, std::vector<uint8_t>& out) : p_(size_t(bytesPerPixel)), limit_(limit), out_(out) {}

  // False once the output would reach the limit.
  bool EncodeRow(const uint8_t* row, int32_t width) {
    int32_t x = 0;
    while (x < width) {
      if (x == width - 1) return Raw(row + int64_t(x) * p_, 1, Closing::Normal);
      int32_t n = 1;
      if (Same(row, x, x + 1)) {
        while (x + n < width && Same(row, x, x + n) && n < 128) ++n;
        const bool full = n == 128 && x + n < width && Same(row, x, x + n);
        if (!Run(row + int64_t(x) * p_, n, full ? Closing::Full : Closing::Normal)) return false;
        x += n;
        continue;
      }
      // A raw packet goes on while each pixel differs from the one before; a pixel
      // equal to the one before makes that one the start of a run.
      while (x + n < width && !Same(row, x + n - 1, x + n) && n < 128) ++n;
      Closing closing = Closing::Normal;
      if (x + n < width && Same(row, x + n - 1, x + n)) {
        --n;
        closing = Closing::ByRun;
      } else if (n == 128 && x + n < width) {
        closing = Closing::Full;
      }
      if (!Raw(row + int64_t(x) * p_, n, closing)) return false;
      x += n;
    }
    return true;
  }

 private:
  enum class Closing { Normal, ByRun, Full };

  bool Same(const uint8_t* row, int32_t a, int32_t b) const {
    return std::memcmp(row + int64_t(a) * p_, row + int64_t(b) * p_, p_) == 0;
  }

  // A full packet needs room for 128 pixels whatever its kind; a raw packet cut off by
  // a run must leave room to spare.
  bool Fits(size_t bytes, Closing closing) const {
    const size_t after = out_.size() + (closing == Closing::Full ? 1 + 128 * p_ : bytes);
    return closing == Closing::ByRun ? after < limit_ : after <= limit_;
  }

  bool Run(const uint8_t* pixel, int32_t n, Closing closing) {
    if (!Fits(1 + p_, closing)) return false;
    out_.push_back(uint8_t(0x80 + n - 1));
    out_.insert(out_.end(), pixel, pixel + p_);
    return true;
  }

  bool Raw(const uint8_t* pixels, int32_t n, Closing closing) {
    if (n == 0) return true;  // a run began at the packet's first pixel
    if (!Fits(1 + size_t(n) * p_, closing)) return false;
    out_.push_back(uint8_t(n - 1));
    out_.insert(out_.end(), pixels, pixels + size_t(n) * p_);
    return true;
  }

  size_t p_;
  size_t limit_;
  std::vector<uint8_t>& out_;
};

}  // namespace

bool Encode(const uint8_t* rows, int64_t stride, int32_t width, int32_t height, int bytesPerPixel, size_t limit,
            std::vector<uint8_t>& out) {
  out.clear();
  RowEncoder encoder(bytesPerPixel, limit, out);
  for (int32_t y = height - 1; y >= 0; --y)
    if (!encoder.EncodeRow(rows + int64_t(y) * stride, width)) {
      out.clear();
      return false;
    }
  return true;
}

}  // namespace TgaRunLength
