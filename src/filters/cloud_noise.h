#pragma once
// The gradient noise of the cloud renders: a two-dimensional noise on the published
// permutation of the 2002 improved noise, summed over octaves whose lattice divisor
// halves each time. Nothing is drawn while it is evaluated, so the same size, seed and
// settings give the same clouds, and rows may be computed in any order on any thread.
//
// Every octave's lattice position along one axis depends only on the pixel's column (or
// row), so LatticeAxis tabulates cell, fraction and fade once per call for each axis.
// Along a row the four corner gradients stay the same while the column's cell does, so
// rows are summed a run of equal cells at a time (RowTotals): the hashing is done once a
// run, and the pixels of a run take the same arithmetic, in the same order, as one
// pixel alone (Total).
#include <cmath>
#include <cstdint>
#include <vector>

namespace cloudnoise {

// The 256 values of the reference permutation, in their published order.
extern const uint8_t kPermutation[256];

enum class Fade { Cubic, Quintic };

// How the lattice and the corner gradients are read. The clouds clamp the cell index
// into 0 .. 255 around an origin of 128 and use their own planar gradient; the fire
// wraps it around an origin of 65536 and uses the reference gradient on the plane z = 0.
enum class Lattice { Clouds, Fire };

// One octave of a sum: its lattice divisor and its amplitude.
template <class Real>
struct Octave {
  int32_t Divisor;
  Real Amplitude;
};

// The octaves of a sum: before each one, k < maxOctaves, amplitude >= 0.03 and divisor >= 1,
// in that order; the divisor halves (truncating) and the amplitude is multiplied by the
// persistence after each. The 0.03 is of the sum's own precision.
template <class Real>
std::vector<Octave<Real>> OctavesOf(int32_t startDivisor, Real persistence, int32_t maxOctaves) {
  std::vector<Octave<Real>> octaves;
  Real amplitude = 1;
  int32_t d = startDivisor;
  for (int32_t k = 0; k < maxOctaves && amplitude >= Real(0.03) && d >= 1; ++k) {
    octaves.push_back({d, amplitude});
    d /= 2;
    amplitude = amplitude * persistence;
  }
  return octaves;
}

template <class Real>
inline Real FadeOf(Real t, Fade fade) {
  if (fade == Fade::Quintic) return t * t * t * (t * (t * Real(6) - Real(15)) + Real(10));
  return t * t * (Real(3) - Real(2) * t);
}

// Cell index, fraction and fade of one position on one axis in one octave.
template <class Real>
struct AxisSample {
  int32_t Cell;
  Real Frac, Fade;
};

// The samples of positions 0 .. n - 1 of an axis of length n for every octave:
// position p of octave o is (2p - n) / divisor + origin.
template <class Real>
struct LatticeAxis {
  int32_t Length = 0;
  // Indexed [octave * Length + p], each field apart so that a row's loop reads them in order.
  std::vector<int32_t> Cells;
  std::vector<Real> Fracs, Fades;

  LatticeAxis(int32_t n, const std::vector<Octave<Real>>& octaves, Lattice lattice, Fade fade) : Length(n) {
    Cells.resize(size_t(n) * octaves.size());
    Fracs.resize(Cells.size());
    Fades.resize(Cells.size());
    const Real origin = lattice == Lattice::Clouds ? Real(128) : Real(65536);
    for (size_t o = 0; o < octaves.size(); ++o)
      for (int32_t p = 0; p < n; ++p) {
        const Real u = Real(2 * int64_t(p) - n) / Real(octaves[o].Divisor) + origin;
        const Real cell = std::floor(u);
        const Real frac = u - cell;
        const int32_t c = int32_t(cell);
        const int32_t index = lattice == Lattice::Clouds ? (c < 0 ? 0 : (c > 255 ? 255 : c)) : (c & 255);
        const size_t at = o * size_t(n) + size_t(p);
        Cells[at] = index;
        Fracs[at] = frac;
        Fades[at] = FadeOf(frac, fade);
      }
  }
  size_t IndexOf(size_t octave, int32_t p) const { return octave * size_t(Length) + size_t(p); }
  AxisSample<Real> At(size_t octave, int32_t p) const {
    const size_t at = IndexOf(octave, p);
    return {Cells[at], Fracs[at], Fades[at]};
  }
};

// The gradient of code h (0 .. 15) as coefficients of dx and dy.
struct GradientCoefficients {
  int8_t X[16], Y[16];
};
const GradientCoefficients& GradientsOf(Lattice lattice);

// The permutation stored twice, so that no hash index needs wrapping.
const int32_t* DoubledPermutation();

// The gradient code of the corner hashed to i: the clouds look the hash up once more in
// the permutation before taking its low four bits (G[P[i]]), the fire takes P[i] itself.
inline int32_t CornerCode(const int32_t* p, int32_t i, Lattice lattice) {
  return (lattice == Lattice::Clouds ? p[p[i]] : p[i]) & 15;
}

// The noise of one octave at the lattice samples sx (column) and sy (row) with hash
// offset s (0 .. 255).
template <class Real>
inline Real OctaveNoise(const AxisSample<Real>& sx, const AxisSample<Real>& sy, int32_t s,
                        const GradientCoefficients& g, Lattice lattice) {
  const int32_t* p = DoubledPermutation();
  const int32_t a = p[s + sx.Cell] + sy.Cell;
  const int32_t b = p[s + sx.Cell + 1] + sy.Cell;
  const int32_t h00 = CornerCode(p, a, lattice), h10 = CornerCode(p, b, lattice);
  const int32_t h01 = CornerCode(p, a + 1, lattice), h11 = CornerCode(p, b + 1, lattice);
  const Real fx = sx.Frac, fy = sy.Frac, fx1 = fx - Real(1), fy1 = fy - Real(1);
  const Real c00 = Real(g.X[h00]) * fx + Real(g.Y[h00]) * fy;
  const Real c10 = Real(g.X[h10]) * fx1 + Real(g.Y[h10]) * fy;
  const Real c01 = Real(g.X[h01]) * fx + Real(g.Y[h01]) * fy1;
  const Real c11 = Real(g.X[h11]) * fx1 + Real(g.Y[h11]) * fy1;
  const Real m0 = c00 + sx.Fade * (c10 - c00);
  const Real m1 = c01 + sx.Fade * (c11 - c01);
  return m0 + sy.Fade * (m1 - m0);
}

// Everything one call needs to evaluate sums at any pixel of a width x height image.
template <class Real>
struct NoiseField {
  std::vector<Octave<Real>> Octaves;
  LatticeAxis<Real> Columns, Rows;
  Lattice Kind;
  const GradientCoefficients& Gradients;

  NoiseField(int32_t width, int32_t height, int32_t startDivisor, Real persistence, int32_t maxOctaves,
             Lattice lattice, Fade fade)
      : Octaves(OctavesOf(startDivisor, persistence, maxOctaves)),
        Columns(width, Octaves, lattice, fade),
        Rows(height, Octaves, lattice, fade),
        Kind(lattice),
        Gradients(GradientsOf(lattice)) {}

  // The octave sum at (x, y), octave k hashed with offset(k).
  template <class Offset>
  Real Total(int32_t x, int32_t y, Offset&& offset) const {
    Real total = 0;
    for (size_t k = 0; k < Octaves.size(); ++k)
      total = total + Octaves[k].Amplitude *
                          OctaveNoise(Columns.At(k, x), Rows.At(k, y), offset(int32_t(k)), Gradients, Kind);
    return total;
  }

  // Total(x, y, offset) for x = x0 .. x0 + n - 1 into total[0 .. n), bit for bit.
  template <class Offset>
  void RowTotals(int32_t y, int32_t x0, int32_t n, Offset&& offset, Real* total) const {
    for (int32_t i = 0; i < n; ++i) total[i] = 0;
    const int32_t* p = DoubledPermutation();
    for (size_t k = 0; k < Octaves.size(); ++k) {
      const AxisSample<Real> sy = Rows.At(k, y);
      const Real amplitude = Octaves[k].Amplitude, fy = sy.Frac, fy1 = fy - Real(1), fadeY = sy.Fade;
      const int32_t s = offset(int32_t(k));
      const size_t at = Columns.IndexOf(k, x0);
      const int32_t* cells = Columns.Cells.data() + at;
      const Real* fracs = Columns.Fracs.data() + at;
      const Real* fades = Columns.Fades.data() + at;
      for (int32_t i = 0; i < n;) {
        const int32_t cell = cells[i];
        int32_t end = i + 1;
        while (end < n && cells[end] == cell) ++end;
        const int32_t a = p[s + cell] + sy.Cell, b = p[s + cell + 1] + sy.Cell;
        const int32_t h00 = CornerCode(p, a, Kind), h10 = CornerCode(p, b, Kind);
        const int32_t h01 = CornerCode(p, a + 1, Kind), h11 = CornerCode(p, b + 1, Kind);
        const Real x00 = Real(Gradients.X[h00]), x10 = Real(Gradients.X[h10]);
        const Real x01 = Real(Gradients.X[h01]), x11 = Real(Gradients.X[h11]);
        const Real y00 = Real(Gradients.Y[h00]) * fy, y10 = Real(Gradients.Y[h10]) * fy;
        const Real y01 = Real(Gradients.Y[h01]) * fy1, y11 = Real(Gradients.Y[h11]) * fy1;
        for (int32_t j = i; j < end; ++j) {
          const Real fx = fracs[j], fx1 = fx - Real(1);
          const Real c00 = x00 * fx + y00, c10 = x10 * fx1 + y10;
          const Real c01 = x01 * fx + y01, c11 = x11 * fx1 + y11;
          const Real m0 = c00 + fades[j] * (c10 - c00);
          const Real m1 = c01 + fades[j] * (c11 - c01);
          total[j] = total[j] + amplitude * (m0 + fadeY * (m1 - m0));
        }
        i = end;
      }
    }
  }
};

// The most octaves of the clouds' sums.
constexpr int32_t kCloudOctaves = 7;

// The cloud value t of (x, y), about 0 .. 1 and not clamped: octave k hashed with
// (seed AND 255) XOR k.
template <class Real>
inline Real CloudValue(const NoiseField<Real>& field, int32_t x, int32_t y, int32_t seed) {
  const int32_t s = seed & 255;
  const Real total = field.Total(x, y, [s](int32_t k) { return s ^ k; });
  return (total + Real(1)) * Real(0.5);
}

// CloudValue(field, x, y, seed) for x = x0 .. x0 + n - 1 into t[0 .. n).
template <class Real>
inline void CloudValues(const NoiseField<Real>& field, int32_t y, int32_t x0, int32_t n, int32_t seed, Real* t) {
  const int32_t s = seed & 255;
  field.RowTotals(y, x0, n, [s](int32_t k) { return s ^ k; }, t);
  for (int32_t i = 0; i < n; ++i) t[i] = (t[i] + Real(1)) * Real(0.5);
}

// The persistence of a caller's roughness: below 0 (or not a number) 0, above 1 1.
inline double PersistenceOf(float power) { return !(power >= 0.0f) ? 0.0 : (power > 1.0f ? 1.0 : double(power)); }

// A channel between the background value (t = 0) and the foreground value (t = 1),
// rounded to even and clamped to a byte.
uint8_t CloudChannel(double t, int32_t back, int32_t fore);

// The red, green and blue of a COLORREF for the cloud colours: 0, 0, 0 for a negative one.
struct CloudRgb {
  int32_t R = 0, G = 0, B = 0;
};
CloudRgb CloudRgbOf(int32_t colorRef);

// A seed byte from the process generator: floor(r * 256), which never reaches 256.
uint8_t DrawSeedByte();

}  // namespace cloudnoise
