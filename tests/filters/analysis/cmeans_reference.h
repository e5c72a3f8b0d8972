/*
 * Sorts colours into K classes, hard or fuzzy, from given start centres and a given queue of
 * random draws. MakeList turns the pixels into weighted samples; Hard and Fuzzy then assign,
 * average and ask Settled, for at most 100 passes. A class without weight gets its next centre
 * from Random, in class order, so equal draws give equal results. Painting picks classes by the
 * centres the last pass started from, but uses the colours it ended with.
 */
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

// A plain reading of hard and fuzzy c-means, written for the tests only: every loop
// as the method states it, nothing shared with the editor's code, K x K distances per
// sample in the fuzzy passes.

namespace cmeansref {

using Colour = std::array<int, 3>;  // blue, green, red; grey: [0]

struct Input {
  std::vector<Colour> Pixels;  // row-major, already seen over white
  bool Grey = false;
  bool Distinct = false;  // every distinct colour once, weighted
  int K = 3;
  int Method = 0;
};

// N is the index of the pass that settled, so 0 after a single pass, or 100 when none did.
struct Result {
  std::vector<Colour> Centres;
  std::vector<Colour> Painted;
  int N = 0;
};

struct List {
  std::vector<Colour> Colours;
  std::vector<double> Weight;
  std::vector<size_t> Of;  // pixel -> entry
};

// With Distinct set, pixels A, B, A give colours A, B, weights 2, 1 and Of = 0, 1, 0; without it,
// three entries of weight 1.
inline List MakeList(const Input& in) {
  List l;
  std::map<Colour, size_t> seen;
  for (const Colour& c : in.Pixels) {
    if (!in.Distinct) {
      l.Of.push_back(l.Colours.size());
      l.Colours.push_back(c);
      l.Weight.push_back(1);
      continue;
    }
    auto it = seen.find(c);
    if (it == seen.end()) {
      it = seen.emplace(c, l.Colours.size()).first;
      l.Colours.push_back(c);
      l.Weight.push_back(0);
    }
    l.Weight[it->second] += 1;
    l.Of.push_back(it->second);
  }
  return l;
}

// Grey has only the square (method 0) and the absolute difference. In colour, method 3 adds the
// largest rise and the largest fall: differences of 5, -3, 2 give 5 + 3 = 8, where method 1 gives
// 10 and method 2 gives 5.
inline int Dist(const Colour& p, const Colour& c, bool grey, int method) {
  if (grey) {
    const int d = p[0] - c[0];
    return method == 0 ? d * d : std::abs(d);
  }
  const int b = p[0] - c[0], g = p[1] - c[1], r = p[2] - c[2];
  if (method == 0) return b * b + g * g + r * r;
  if (method == 1) return std::abs(b) + std::abs(g) + std::abs(r);
  if (method == 2) return std::max({std::abs(b), std::abs(g), std::abs(r)});
  return std::max(0, std::max({b, g, r})) + std::max(0, -std::min({b, g, r}));
}

// Takes one draw for grey and three for colour, red first although blue is stored first. The queue
// must hold that many, since front() on an empty deque is undefined.
inline Colour Random(std::deque<double>& draws, bool grey) {
  auto byte = [&] {
    const double u = draws.front();
    draws.pop_front();
    return int(std::nearbyint(u * 255));
  };
  if (grey) return {byte(), 0, 0};
  const int r = byte(), g = byte(), b = byte();
  return {b, g, r};
}

// The squared moves of all centres are added, not averaged: three grey centres moving by 1 give 3
// and settle, one moving by 3 gives 9 and does not.
inline bool Settled(const std::vector<Colour>& a, const std::vector<Colour>& b, bool grey) {
  long long d = 0;
  for (size_t j = 0; j < a.size(); ++j)
    for (int c = 0; c < (grey ? 1 : 3); ++c) d += (long long)(a[j][c] - b[j][c]) * (a[j][c] - b[j][c]);
  return d <= (grey ? 4 : 12);
}

inline Result Hard(const Input& in, std::vector<Colour> centres, std::deque<double> draws) {
  const List l = MakeList(in);
  const int ch = in.Grey ? 1 : 3;
  std::vector<int> label(l.Colours.size());
  Result res;
  res.N = 100;
  for (int pass = 0; pass < 100; ++pass) {
    std::vector<Colour> sum(size_t(in.K), Colour{0, 0, 0});
    std::vector<long long> count(size_t(in.K), 0);
    std::vector<std::array<long long, 3>> sums(size_t(in.K), {0, 0, 0});
    for (size_t e = 0; e < l.Colours.size(); ++e) {
      // Under method 0 this is the largest distance there is, 255 squared a channel, and the <=
      // below still accepts it for black against white.
      int best = in.Grey ? (in.Method == 0 ? 65025 : 255) : 195075, cls = 0;
      for (int j = 0; j < in.K; ++j) {
        const int d = Dist(l.Colours[e], centres[size_t(j)], in.Grey, in.Method);
        const bool later = in.Grey || in.Method == 0;
        if (later ? d <= best : d < best) best = d, cls = j;
      }
      label[e] = cls;
      for (int c = 0; c < ch; ++c) sums[size_t(cls)][size_t(c)] += (long long)l.Weight[e] * l.Colours[e][size_t(c)];
      count[size_t(cls)] += (long long)l.Weight[e];
    }
    std::vector<Colour> next(size_t(in.K), Colour{0, 0, 0});
    for (int j = 0; j < in.K; ++j) {
      if (count[size_t(j)] == 0) {
        next[size_t(j)] = Random(draws, in.Grey);
        continue;
      }
      // Whole-number division cuts the mean, so 2010 / 101 gives 19; Fuzzy rounds to the nearest
      // instead.
      for (int c = 0; c < ch; ++c) next[size_t(j)][size_t(c)] = int(sums[size_t(j)][size_t(c)] / count[size_t(j)]);
    }
    const bool stop = Settled(centres, next, in.Grey);
    centres = next;
    if (stop) {
      res.N = pass;
      break;
    }
  }
  res.Centres = centres;
  for (size_t p = 0; p < in.Pixels.size(); ++p) res.Painted.push_back(centres[size_t(label[l.Of[p]])]);
  return res;
}

inline double Degree(const Colour& p, const std::vector<Colour>& centres, int i, const Input& in) {
  const double di = Dist(p, centres[size_t(i)], in.Grey, in.Method);
  // A sample lying on a centre gets degree 1 whatever the other centres give, so the degrees add
  // up to more than 1 where centres coincide.
  if (di == 0) return 1;
  double s = 1;
  for (int k = 0; k < int(centres.size()); ++k) {
    if (k == i) continue;
    const double dk = Dist(p, centres[size_t(k)], in.Grey, in.Method);
    // The added 1 prevents a division by zero at dk = 0. Its place depends on the method: di = 2
    // and dk = 3 give 4 / 10 here but 4 / 16 below.
    if (!in.Grey && in.Method >= 2) {
      s += di * di / (dk * dk + 1);
    } else {
      s += (di / (dk + 1)) * (di / (dk + 1));
    }
  }
  return 1 / s;
}

inline Result Fuzzy(const Input& in, std::vector<Colour> centres, std::deque<double> draws, int rule) {
  const List l = MakeList(in);
  const int ch = in.Grey ? 1 : 3;
  Result res;
  res.N = 100;
  std::vector<Colour> measured;
  for (int pass = 0; pass < 100; ++pass) {
    std::vector<std::array<double, 3>> num(size_t(in.K), {0, 0, 0});
    std::vector<double> den(size_t(in.K), 0);
    for (int i = 0; i < in.K; ++i)
      for (size_t e = 0; e < l.Colours.size(); ++e) {
        const double u = Degree(l.Colours[e], centres, i, in);
        const double w = u * u * l.Weight[e];
        for (int c = 0; c < ch; ++c) num[size_t(i)][size_t(c)] += w * l.Colours[e][size_t(c)];
        den[size_t(i)] += w;
      }
    std::vector<Colour> next(size_t(in.K), Colour{0, 0, 0});
    for (int i = 0; i < in.K; ++i) {
      // Degrees are above 0, so this happens only when there are no samples.
      if (den[size_t(i)] == 0) {
        next[size_t(i)] = Random(draws, in.Grey);
        continue;
      }
      for (int c = 0; c < ch; ++c)
        next[size_t(i)][size_t(c)] = int(std::nearbyint(num[size_t(i)][size_t(c)] / den[size_t(i)]));
    }
    const bool stop = Settled(centres, next, in.Grey);
    measured = centres;
    centres = next;
    if (stop) {
      res.N = pass;
      break;
    }
  }
  res.Centres = centres;
  for (size_t p = 0; p < in.Pixels.size(); ++p) {
    std::vector<double> u;
    for (int i = 0; i < in.K; ++i) u.push_back(Degree(l.Colours[l.Of[p]], measured, i, in));
    int cls = 0;
    if (rule == 0) {
      for (int i = 1; i < in.K; ++i)
        if (u[size_t(i)] > u[size_t(cls)]) cls = i;
    } else if (rule == 1) {
      // The degrees weight the class numbers: 0.2, 0.5, 0.3 give 1.1 and so class 1. Three centres
      // all on the sample give 0 + 1 + 2 = 3, which the clamp brings back to 2.
      double s = 0;
      for (int i = 0; i < in.K; ++i) s += i * u[size_t(i)];
      cls = std::clamp(int(std::nearbyint(s)), 0, in.K - 1);
    } else if (u[0] >= 0.5) {
      cls = 0;
    } else {
      // The first class at which the running sum passes one half wins: 0.2, 0.5, 0.3 reach 0.7 at
      // class 1. The loop stops before the last class, which is already the fallback.
      double s = u[0];
      cls = in.K - 1;
      for (int i = 1; i <= in.K - 2; ++i) {
        s += u[size_t(i)];
        if (s > 0.5) {
          cls = i;
          break;
        }
      }
    }
    res.Painted.push_back(centres[size_t(cls)]);
  }
  return res;
}

}  // namespace cmeansref
