// The channel mixer's wide forms: a step of pixels at a time, each as MixRow::Of gives it
// (the plain form, channel_mixer.cpp). Every output byte is one 32-bit lane holding
// red x R + green x G, then blue x B + 255 x (Constant / 255), two pairs of 16-bit
// products summed in one step each; shuffles gather each lane's bytes and pack the
// results back into bytes, so the pixels never leave the registers.
#include "adjust/channel_mixer_lanes.h"

#include <array>

#include "base/lanes512.h"

namespace channelmixer {

namespace {

constexpr bool Fits16(int32_t v) { return v >= -32768 && v <= 32767; }
constexpr bool Fits16(const MixRow& m) {
  return Fits16(m.R) && Fits16(m.G) && Fits16(m.B) && m.Constant % 255 == 0 && Fits16(m.Constant / 255);
}

// One register of lanes: for each 32-bit lane, the byte shuffles that put its pixel's
// red and green, and its blue, in the lane's two 16-bit halves (-1: no byte), and the
// channel the lane makes (0 blue, 1 green, 2 red, 3 alpha).
template <int kLanes>
struct LaneRegister {
  alignas(64) int8_t RedGreen[4 * kLanes] = {}, Blue[4 * kLanes] = {};
  alignas(64) int32_t Channel[kLanes] = {};

  // Lane k makes `channel` of the pixel whose blue is byte `pixel` of what the register reads.
  constexpr void Set(int32_t k, int32_t pixel, int32_t channel) {
    const int8_t none = -1;
    const int8_t rg[4] = {int8_t(pixel + 2), none, int8_t(pixel + 1), none}, b[4] = {int8_t(pixel), none, none, none};
    for (int32_t i = 0; i < 4; ++i) RedGreen[4 * k + i] = rg[i], Blue[4 * k + i] = b[i];
    Channel[k] = channel;
  }
};

// 24-bit pixels, eight to a 256-bit step: the 24 output bytes in six groups of four,
// groups g and g + 3 in the halves of register g. Byte shuffles stay inside a 128-bit
// half: the low half reads the step's bytes from 0, the high half from 8 (two 16-byte
// loads inside the step).
constexpr std::array<LaneRegister<8>, 3> Bgr24Lanes256() {
  std::array<LaneRegister<8>, 3> regs{};
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t byte = 4 * (r + (k < 4 ? 0 : 3)) + k % 4;
      regs[size_t(r)].Set(k, 3 * (byte / 3) - (k < 4 ? 0 : 8), byte % 3);
    }
  return regs;
}

// 32-bit pixels, eight to a 256-bit step: register r holds pixel r in its low half and
// pixel r + 4 in its high one, a lane for each of the four bytes.
constexpr std::array<LaneRegister<8>, 4> Bgra32Lanes256() {
  std::array<LaneRegister<8>, 4> regs{};
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t k = 0; k < 8; ++k) regs[size_t(r)].Set(k, 4 * r, k % 4);
  return regs;
}

// kBpp-byte pixels, sixteen to a 512-bit step: register r makes output bytes 16 r ..
// 16 r + 15, reading from the whole step (the byte permutes cross the register).
template <int kBpp>
constexpr std::array<LaneRegister<16>, kBpp> Lanes512() {
  std::array<LaneRegister<16>, kBpp> regs{};
  for (int32_t r = 0; r < kBpp; ++r)
    for (int32_t k = 0; k < 16; ++k) {
      const int32_t byte = 16 * r + k;
      regs[size_t(r)].Set(k, kBpp * (byte / kBpp), byte % kBpp);
    }
  return regs;
}

// Where byte b of a 512-bit step's output lies after the packing: the packs work in
// 128-bit quarters, quarter q holding four bytes of each register in turn.
template <int kBpp>
constexpr std::array<int8_t, 64> Unpacked512() {
  std::array<int8_t, 64> at{};
  for (int32_t b = 0; b < 16 * kBpp; ++b) at[size_t(b)] = int8_t(16 * (b % 16 / 4) + 4 * (b / 16) + b % 4);
  return at;
}

#ifdef TL_HAVE_LANES

// The weight pairs (R, G) and (B, Constant / 255) of the channels in byte order, alpha 0.
struct ChannelWeights {
  alignas(16) int32_t RedGreen[4], BlueOne[4];
};

int32_t Pair(int32_t low, int32_t high) { return int32_t(uint32_t(low) & 0xFFFFu) | int32_t(uint32_t(high) << 16); }

ChannelWeights WeightsOf(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue) {
  ChannelWeights w{};
  const MixRow* const rows[3] = {&toBlue, &toGreen, &toRed};
  for (int32_t c = 0; c < 3; ++c) {
    w.RedGreen[c] = Pair(rows[c]->R, rows[c]->G);
    w.BlueOne[c] = Pair(rows[c]->B, rows[c]->Constant / 255);
  }
  return w;
}

// ---- 256 bits

struct Register256 {
  __m256i RedGreen, Blue, RedGreenW, BlueOneW;
};

TL_LANES256 Register256 Load256(const LaneRegister<8>& lanes, const ChannelWeights& w) {
  const __m256i channel = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.Channel));
  const __m256i rg = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(w.RedGreen)));
  const __m256i bc = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(w.BlueOne)));
  return {_mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.RedGreen)),
          _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.Blue)), _mm256_permutevar8x32_epi32(rg, channel),
          _mm256_permutevar8x32_epi32(bc, channel)};
}

// The sums over 128: a floor, which gives what the truncating division gives once the
// packing has held the negative sums to 0.
TL_LANES256 inline __m256i Mix(__m256i x, const Register256& r) {
  const __m256i one = _mm256_set1_epi32(255 << 16);  // the constant's partner in its pair
  const __m256i rg = _mm256_madd_epi16(_mm256_shuffle_epi8(x, r.RedGreen), r.RedGreenW);
  const __m256i bc = _mm256_madd_epi16(_mm256_or_si256(_mm256_shuffle_epi8(x, r.Blue), one), r.BlueOneW);
  return _mm256_srai_epi32(_mm256_add_epi32(rg, bc), 7);
}

TL_LANES256 void Mix24(const ChannelWeights& w, const uint8_t* in, uint8_t* out, int32_t n) {
  static constexpr std::array<LaneRegister<8>, 3> kLanes = Bgr24Lanes256();
  const Register256 r0 = Load256(kLanes[0], w), r1 = Load256(kLanes[1], w), r2 = Load256(kLanes[2], w);
  // The packed groups 0, 1, 2 | 3, 4, 5 of 32 bits each, with a spare after each three.
  const __m256i order = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  for (int32_t i = 0; i + 8 <= n; i += 8, in += 24, out += 24) {
    const __m256i x = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)), 1);
    const __m256i s0 = Mix(x, r0), s1 = Mix(x, r1), s2 = Mix(x, r2);
    // Saturating to 16 bits, then to unsigned bytes, is the clamp to 0 .. 255.
    const __m256i bytes = _mm256_permutevar8x32_epi32(
        _mm256_packus_epi16(_mm256_packs_epi32(s0, s1), _mm256_packs_epi32(s2, s2)), order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(bytes, 1));
  }
}

TL_LANES256 void Mix32(const ChannelWeights& w, const uint8_t* in, uint8_t* out, int32_t n) {
  static constexpr std::array<LaneRegister<8>, 4> kLanes = Bgra32Lanes256();
  const Register256 r0 = Load256(kLanes[0], w), r1 = Load256(kLanes[1], w), r2 = Load256(kLanes[2], w),
                    r3 = Load256(kLanes[3], w);
  const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
  for (int32_t i = 0; i + 8 <= n; i += 8, in += 32, out += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(Mix(x, r0), Mix(x, r1)),
                                              _mm256_packs_epi32(Mix(x, r2), Mix(x, r3)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(bytes, x, alpha));
  }
}

// ---- 512 bits, with byte permutes across the register

struct Register512 {
  __m512i RedGreen, Blue, RedGreenW, BlueOneW;
};

TL_LANES512_VBMI Register512 Load512(const LaneRegister<16>& lanes, const ChannelWeights& w) {
  const __m512i channel = _mm512_load_si512(lanes.Channel);
  const __m512i rg = Lanes512::Broadcast128(_mm_load_si128(reinterpret_cast<const __m128i*>(w.RedGreen)));
  const __m512i bc = Lanes512::Broadcast128(_mm_load_si128(reinterpret_cast<const __m128i*>(w.BlueOne)));
  return {_mm512_load_si512(lanes.RedGreen), _mm512_load_si512(lanes.Blue), Lanes512::Permute32(channel, rg),
          Lanes512::Permute32(channel, bc)};
}

// Mix of the 256-bit form; the bytes the shuffles leave out are masked, blue's partner
// taken from `one`.
TL_LANES512_VBMI inline __m512i Mix(__m512i x, const Register512& r) {
  const __m512i one = _mm512_set1_epi32(255 << 16);
  const __m512i rg = _mm512_madd_epi16(_mm512_maskz_permutexvar_epi8(0x5555555555555555ull, r.RedGreen, x), r.RedGreenW);
  const __m512i bc = _mm512_madd_epi16(_mm512_mask_permutexvar_epi8(one, 0x1111111111111111ull, r.Blue, x), r.BlueOneW);
  return Lanes512::ShiftRightSigned32(_mm512_add_epi32(rg, bc), 7);
}

// The 16 kBpp bytes of a step, whole: byte-masked loads and stores would wait on each
// other where a row is mixed in place (the masked bytes of a step overlap the next one).
template <int kBpp>
TL_LANES512_VBMI inline __m512i Load(const uint8_t* p) {
  if (kBpp == 4) return _mm512_loadu_si512(p);
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return Lanes512::Join(low, _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))));
}
template <int kBpp>
TL_LANES512_VBMI inline void Store(uint8_t* p, __m512i v) {
  if (kBpp == 4) return _mm512_storeu_si512(p, v);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_maskz_extracti64x4_epi64(__mmask8(0xF), v, 0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 32), _mm512_maskz_extracti32x4_epi32(__mmask8(0xF), v, 2));
}

template <int kBpp>
TL_LANES512_VBMI void Mix512(const ChannelWeights& w, const uint8_t* in, uint8_t* out, int32_t n) {
  static constexpr std::array<LaneRegister<16>, kBpp> kLanes = Lanes512<kBpp>();
  alignas(64) static constexpr std::array<int8_t, 64> kUnpacked = Unpacked512<kBpp>();
  Register512 regs[4];
  for (int32_t r = 0; r < kBpp; ++r) regs[r] = Load512(kLanes[size_t(r)], w);
  const __m512i unpacked = _mm512_load_si512(kUnpacked.data());
  for (int32_t i = 0; i + 16 <= n; i += 16, in += 16 * kBpp, out += 16 * kBpp) {
    const __m512i x = Load<kBpp>(in);
    const __m512i s0 = Mix(x, regs[0]), s1 = Mix(x, regs[1]), s2 = Mix(x, regs[2]);
    const __m512i s3 = kBpp == 4 ? Mix(x, regs[3]) : s2;
    // Saturating to 16 bits, then to unsigned bytes, is the clamp to 0 .. 255.
    __m512i bytes = Lanes512::PermuteBytes(
        unpacked, _mm512_packus_epi16(_mm512_packs_epi32(s0, s1), _mm512_packs_epi32(s2, s3)));
    if (kBpp == 4) bytes = _mm512_mask_mov_epi8(bytes, 0x8888888888888888ull, x);  // alpha as it was
    Store<kBpp>(out, bytes);
  }
}

// The fronts of a step of 8 pixels (256 bits) and of 16 (512 bits).
bool Mixes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, int32_t bpp) {
  return (bpp == 3 || bpp == 4) && Fits16(toRed) && Fits16(toGreen) && Fits16(toBlue);
}

int32_t MixFront256(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in, uint8_t* out,
                    int32_t n, int32_t bpp) {
  if (!Mixes(toRed, toGreen, toBlue, bpp)) return 0;
  const int32_t done = n / 8 * 8;
  if (done > 0) (bpp == 3 ? Mix24 : Mix32)(WeightsOf(toRed, toGreen, toBlue), in, out, done);
  return done;
}

int32_t MixFront512(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in, uint8_t* out,
                    int32_t n, int32_t bpp) {
  if (!Mixes(toRed, toGreen, toBlue, bpp)) return 0;
  const int32_t done = n / 16 * 16;
  if (done > 0) (bpp == 3 ? Mix512<3> : Mix512<4>)(WeightsOf(toRed, toGreen, toBlue), in, out, done);
  return done;
}

#endif

}  // namespace

MixForms MixFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512Vbmi) return {MixFront512};
  if (level >= Simd::kAvx2) return {MixFront256};
#endif
  (void)level;
  return {};
}

}  // namespace channelmixer
