// The edge-preserving and directional blurs against references written out here in plain
// loops, each window in full, as the operations define it (feathered masks, every format),
// and against the numpy outputs of tests/fixtures/blur (see make_blur_fixtures.py there).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;
using blurtest::PlaneOf;
using blurtest::Result;

// Starts a reference as a copy of the source with every written flag true. Whatever a reference
// then leaves alone, such as alpha in PerChannel, keeps its old value.
Result Unwritten(const Plane& p) { return Result{p, std::vector<bool>(size_t(p.w * p.h), true)}; }
int Colours(const Plane& p) { return p.bpp == 4 ? 3 : p.bpp; }

// Each colour channel of each pixel from q(x, y, k); alpha as it was.
template <class Q>
Result PerChannel(const Plane& p, Q q) {
  Result res = Unwritten(p);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      for (int k = 0; k < Colours(p); ++k) res.q.At(x, y, k) = q(x, y, k);
  return res;
}

// Window positions beyond the image take the centre's own row or column.
Result RefSelective(const Plane& p, int r, int t) {
  return PerChannel(p, [&](int x, int y, int k) {
    const int c = p.Get(x, y, k);
    long long sum = 0, n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        // Each axis falls back on its own: for x = 1 and r = 2 the columns -1, 0, 1, 2, 3 are read
        // as 1, 0, 1, 2, 3, where clamping would start with 0.
        const int sy = y + dy < 0 || y + dy >= p.h ? y : y + dy, sx = x + dx < 0 || x + dx >= p.w ? x : x + dx;
        const int v = p.Get(sx, sy, k);
        // Both ends of the range count, and each channel picks its own samples. The centre differs
        // from itself by 0, so with t at least 0 it passes and n cannot be 0 in the division
        // below.
        if (v - c >= -t && v - c <= t) sum += v, ++n;
      }
    return int(sum / n);
  });
}

// The window cut at the image's edges; weights 255 - |d| 255 / T, truncated, at least 0.
Result RefSurface(const Plane& p, int r, int t) {
  return PerChannel(p, [&](int x, int y, int k) {
    const int c = p.Get(x, y, k);
    long long sw = 0, sv = 0;
    for (int sy = std::max(0, y - r); sy <= std::min(p.h - 1, y + r); ++sy)
      for (int sx = std::max(0, x - r); sx <= std::min(p.w - 1, x + r); ++sx) {
        const int v = p.Get(sx, sy, k);
        // For t = 10 a difference of 1 weighs 229.5, cut to 229, and one of 10 or more weighs 0.
        // With t = 400 even a difference of 255 keeps 92. The centre weighs 255, so sw is never 0;
        // t itself must not be 0.
        const long long wt = std::max(0LL, (long long)(255.0 - std::abs(v - c) * (255.0 / t)));
        sw += wt, sv += wt * v;
      }
    return int(sv / sw);
  });
}

// The spin with its step constants given, positions clamped into the image.
Result RefRadial(const Plane& p, long long d, long long f, int steps, int cx, int cy) {
  Result res = Unwritten(p);
  auto at = [&](long long fx, long long fy, int k) {
    // Adding half a pixel before the division picks the nearest pixel; RefZoom truncates instead.
    return p.Get(int(std::clamp((fx + 32768) / 65536, 0LL, (long long)p.w - 1)),
                 int(std::clamp((fy + 32768) / 65536, 0LL, (long long)p.h - 1)), k);
  };
  const long long X0 = cx * 65536LL, Y0 = cy * 65536LL;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      long long sum[3] = {};
      // The pixel itself counts once and each step adds two samples, hence the divisor 2 steps +
      // 1, which is 41 for 20 steps.
      for (int k = 0; k < Colours(p); ++k) sum[k] = p.Get(x, y, k);
      long long ua = (x - cx) * 65536LL, va = (y - cy) * 65536LL, ub = ua, vb = va;
      for (int s = 1; s <= steps; ++s) {
        // One small rotation in 16.16 fixed point. d / 65536 is the angle of a step in radians,
        // and the term with f takes off half its square, as the cosine series begins. The order
        // matters: va is computed from the ua already updated, and the inner divisions truncate,
        // so swapping lines or merging divisions can change the bytes.
        ua = ua - (ua / 16384) * f - ((va / 256) * d) / 256;
        va = va + ((ua / 256) * d) / 256 - (va / 16384) * f;
        // The second walk turns the other way, here with ub updated before vb. With d = 1287, 20
        // steps make about 22.5 degrees to each side, 45 in all.
        ub = ub + ((vb / 256) * d) / 256 - (ub / 16384) * f;
        vb = vb - (vb / 16384) * f - ((ub / 256) * d) / 256;
        for (int k = 0; k < Colours(p); ++k) sum[k] += at(X0 + ua, Y0 + va, k) + at(X0 + ub, Y0 + vb, k);
      }
      for (int k = 0; k < Colours(p); ++k) res.q.At(x, y, k) = int(sum[k] / (2 * steps + 1));
    }
  return res;
}

// Samples toward the centre, truncated and clamped; on 32-bit images alpha-weighted.
Result RefZoom(const Plane& p, int amount, int steps, int cx, int cy) {
  Result res = Unwritten(p);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      long long u = (x - cx) * 65536LL, v = (y - cy) * 65536LL, sum[4] = {}, alpha = 0;
      for (int s = 1; s <= steps; ++s) {
        // Each step removes about amount / 16384 of the offset still left, so the steps shrink
        // toward the centre. Sampling begins after the first step, so there are exactly steps
        // samples and no extra one for the pixel itself.
        u = u + ((-(u / 16)) * amount) / 1024;
        v = v + ((-(v / 16)) * amount) / 1024;
        // Offset 40 from a centre at 10 becomes 37.5 after one step of amount 1024, and position
        // 47.5 reads pixel 47.
        const int sx = int(std::clamp((cx * 65536LL + u) / 65536, 0LL, (long long)p.w - 1));
        const int sy = int(std::clamp((cy * 65536LL + v) / 65536, 0LL, (long long)p.h - 1));
        const int a = p.bpp == 4 ? p.Get(sx, sy, 3) : 1;
        for (int k = 0; k < Colours(p); ++k) sum[k] += a * p.Get(sx, sy, k);
        alpha += a;
      }
      if (p.bpp != 4) {
        for (int k = 0; k < p.bpp; ++k) res.q.At(x, y, k) = int(sum[k] / steps);
        continue;
      }
      // With every sample clear there is no colour to recover: the pixel is flagged as not written
      // and keeps its source bytes. The continue must stay ahead of the divisions by alpha.
      res.written[size_t(y * p.w + x)] = alpha > 0;
      if (alpha == 0) continue;
      // Colour is divided by the alpha total, alpha by the number of steps: samples of colour 20
      // at alpha 200 and colour 250 at alpha 0 give colour 20 and alpha 100.
      for (int k = 0; k < 3; ++k) res.q.At(x, y, k) = int(sum[k] / alpha);
      res.q.At(x, y, 3) = int(alpha / steps);
    }
  return res;
}

// The mean of each pixel and the next n points (stepX k, stepY k) of its line, edges
// repeated; exact for the lines along an axis or a diagonal, where a window slid along a
// walk is the window of the pixel it reaches.
Result RefMotion(const Plane& p, int n, int stepX, int stepY) {
  Result res = Unwritten(p);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      blurtest::Window win;
      for (int k = 0; k <= n; ++k) win.Add(p, x + stepX * k, y + stepY * k, 1);
      int q[4] = {0, 0, 0, 0};
      const bool ok = win.Mean(p, n + 1, q);
      res.written[size_t(y * p.w + x)] = ok;
      for (int k = 0; k < p.bpp; ++k) res.q.At(x, y, k) = ok ? q[k] : p.Get(x, y, k);
    }
  return res;
}

// Ref and Run carry their parameters separately, so a change to one needs the matching change in
// the other.
struct Case {
  std::string Name;
  std::function<Result(const Plane&)> Ref;
  std::function<bool(CImage&)> Run;
  bool RectangleWalk;
};

// The snapshot comes before Run, which overwrites the image. The seed uses just width and format,
// so cases of equal size and format blur the same noise.
void Check(const Case& k, int bits, int w, int h, bool soft) {
  Canvas c(w, h, bits);
  c.Noise(uint32_t(w * 3 + bits));
  if (soft)
    c.Select([&](int32_t x, int32_t y) {
      if (x < 1 || y < 2 || x > w - 3 || y > h - 2) return 0;
      const int v = (x * 41 + y * 23) % 310;
      return v > 255 ? 255 : v;
    });
  const Plane old = PlaneOf(c);
  const Result res = k.Ref(old);
  EXPECT_TRUE(k.Run(c.Img)) << k.Name;
  blurtest::ExpectReferenceBytes(c, old, res, k.RectangleWalk,
                                 k.Name + " bits " + std::to_string(bits) + " " + std::to_string(w) + "x" +
                                     std::to_string(h) + (soft ? " soft mask" : ""));
  c.Img.SetSelection(&c.Sel);
}

// Built on the first call and then shared. A diagonal motion's distance becomes steps along each
// axis: 10 at 45 degrees is 7.07, so 7 steps, and 5 at -135 degrees is 3.54, so 4.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"selective 2 40", [](const Plane& p) { return RefSelective(p, 2, 40); },
       [](CImage& i) { return i.SelectiveGaussianBlur(2, 40); }, true},
      {"selective 3 255", [](const Plane& p) { return RefSelective(p, 3, 255); },
       [](CImage& i) { return i.SelectiveGaussianBlur(3, 255); }, true},
      {"selective 9 100 (wider than the image)", [](const Plane& p) { return RefSelective(p, 9, 100); },
       [](CImage& i) { return i.SelectiveGaussianBlur(9, 100); }, true},
      {"surface 2 10", [](const Plane& p) { return RefSurface(p, 2, 10); }, [](CImage& i) { return i.SurfaceBlur(2, 10); },
       false},
      {"surface 4 200", [](const Plane& p) { return RefSurface(p, 4, 200); },
       [](CImage& i) { return i.SurfaceBlur(4, 200); }, false},
      {"surface 30 400 (threshold beyond the range)", [](const Plane& p) { return RefSurface(p, 30, 400); },
       [](CImage& i) { return i.SurfaceBlur(30, 400); }, false},
      // 45 degrees in 20 steps: d = round(45 / 360 / 20 x 3.1415926 x 65536) = 1287,
      // f = 1287^2 div 2^19 = 3.
      {"radial 45 20", [](const Plane& p) { return RefRadial(p, 1287, 3, 20, 6, 4); },
       [](CImage& i) { return i.RadialBlur(45, 20, 6, 4); }, true},
      // 300 degrees in 4 steps: d = 42893, f = 3509; the centre off the image.
      {"radial 300 4 off-centre", [](const Plane& p) { return RefRadial(p, 42893, 3509, 4, -30, 40); },
       [](CImage& i) { return i.RadialBlur(300, 4, -30, 40); }, true},
      {"zoom 50 50", [](const Plane& p) { return RefZoom(p, 50, 50, 8, 5); },
       [](CImage& i) { return i.ZoomBlur(50, 50, 8, 5); }, true},
      {"zoom 2000 7, centre far off the image", [](const Plane& p) { return RefZoom(p, 2000, 7, -500, 900); },
       [](CImage& i) { return i.ZoomBlur(2000, 7, -500, 900); }, true},
      {"motion 0 3", [](const Plane& p) { return RefMotion(p, 3, -1, 0); }, [](CImage& i) { return i.MotionBlur(0, 3); },
       false},
      {"motion 90 2", [](const Plane& p) { return RefMotion(p, 2, 0, 1); }, [](CImage& i) { return i.MotionBlur(90, 2); },
       false},
      {"motion 45 10", [](const Plane& p) { return RefMotion(p, 7, -1, 1); },
       [](CImage& i) { return i.MotionBlur(45, 10); }, false},
      {"motion 180 40 (longer than the image)", [](const Plane& p) { return RefMotion(p, 40, 1, 0); },
       [](CImage& i) { return i.MotionBlur(180, 40); }, false},
      {"motion -135 5", [](const Plane& p) { return RefMotion(p, 4, 1, -1); },
       [](CImage& i) { return i.MotionBlur(-135, 5); }, false},
  };
  return cases;
}

TEST(DirectionalBlurReference, MatchesTheWindowsWrittenOut) {
  for (const Case& k : Cases())
    for (int bits : {24, 32, 8})
      for (bool soft : {false, true}) Check(k, bits, 15, 11, soft);
}

TEST(DirectionalBlurReference, TinyImages) {
  for (const Case& k : Cases())
    for (int bits : {24, 32, 8}) {
      // No soft mask at these sizes: for widths 1 and 3 the pattern in Check is 0 everywhere, so
      // nothing would be selected.
      Check(k, bits, 1, 1, false);
      Check(k, bits, 3, 2, false);
      Check(k, bits, 1, 5, false);
    }
}

// A missing or short file fails the test without stopping it; resize then fills up with zeros, so
// indexing by the expected size stays in bounds.
std::vector<uint8_t> Fixture(const std::string& name, size_t size) {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/" + name + ".bin", std::ios::binary);
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size(), size) << name;
  bytes.resize(size);
  return bytes;
}

TEST(DirectionalBlurReference, MatchesTheNumpyOutputs) {
  constexpr int32_t kW = 17, kH = 11;
  const struct {
    const char* Name;
    std::function<void(CImage&)> Run;
  } cases[] = {
      {"blur/surface_2_10", [](CImage& i) { i.SurfaceBlur(2, 10); }},
      {"blur/selective_2_20", [](CImage& i) { i.SelectiveGaussianBlur(2, 20); }},
      {"blur/motion_0_3", [](CImage& i) { i.MotionBlur(0, 3); }},
      {"blur/motion_90_2", [](CImage& i) { i.MotionBlur(90, 2); }},
  };
  // 17 x 11 x 3 = 561 bytes with no padding between rows, so fixture pixels are found by y * kW +
  // x, canvas pixels through At.
  const std::vector<uint8_t> input = Fixture("edges/input", kW * kH * 3);
  for (const auto& k : cases) {
    const std::vector<uint8_t> want = Fixture(k.Name, kW * kH * 3);
    for (int32_t bits : {24, 32}) {
      Canvas c(kW, kH, bits);
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
          std::copy_n(&input[size_t((y * kW + x) * 3)], 3, c.At(x, y));
          if (bits == 32) c.At(x, y)[3] = 255;  // opaque: the alpha weights change nothing
        }
      k.Run(c.Img);
      // Limits the report to five mismatches per case and depth; the increment runs only after a
      // mismatch, because && stops before it otherwise.
      int faults = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
          for (int32_t ch = 0; ch < 3; ++ch)
            if (c.At(x, y)[ch] != want[size_t((y * kW + x) * 3 + ch)] && ++faults <= 5)
              ADD_FAILURE() << k.Name << " bits " << bits << " at " << x << "," << y << " channel " << ch;
    }
  }
}

}  // namespace
