// The grey of every colour through the table in the 256-bit lanes: each gives the bytes
// of the plain rows EveryColourRow24 and EveryColourRow32 (every_colour_table.cpp).
#include "image/modes/every_colour_table_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

#include "image/modes/every_colour_table.h"

namespace ModeGray {

namespace {

// ColourSlot of eight colour words at once; their top bytes must be clear.
TL_LANES256 inline __m256i SlotsOfColours(__m256i w) {
  const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi32(w, 6), w), _mm256_set1_epi32(0x0C));
  w = _mm256_xor_si256(w, _mm256_or_si256(t, _mm256_slli_epi32(t, 6)));
  const __m256i u = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi32(w, 12), w), _mm256_set1_epi32(0xF0));
  return _mm256_xor_si256(w, _mm256_or_si256(u, _mm256_slli_epi32(u, 12)));
}

// The same of eight pixels whose top bytes are alpha.
TL_LANES256 inline __m256i SlotsWide(__m256i p) {
  return SlotsOfColours(_mm256_and_si256(p, _mm256_set1_epi32(0xFFFFFF)));
}

// Two table bytes at the slots in a word's halves, stored as a pair: the second goes
// straight to the second byte of the register, with no shift and no or. An instruction
// naming that byte cannot take the extended registers, hence "R" for its address.
inline void StorePair(const uint8_t* table, uint64_t q, uint8_t* dst) {
  uint32_t v;
  asm("movzbl (%[t],%[lo]), %k[v]\n\tmovb (%[t],%[hi]), %h[v]"
      : [v] "=&Q"(v)
      : [t] "R"(table), [lo] "r"(uint64_t(uint32_t(q))), [hi] "R"(q >> 32),
        "m"(*reinterpret_cast<const uint8_t(*)[kEveryColour]>(table)));
  const uint16_t pair = uint16_t(v);
  std::memcpy(dst, &pair, 2);
}

// The table's bytes at eight slots, stored in pixel order.
TL_LANES256 inline void StoreEight(const uint8_t* table, __m256i slots, uint8_t* dst) {
  const __m128i lo = _mm256_castsi256_si128(slots), hi = _mm256_extracti128_si256(slots, 1);
  StorePair(table, uint64_t(_mm_cvtsi128_si64(lo)), dst);
  StorePair(table, uint64_t(_mm_extract_epi64(lo, 1)), dst + 2);
  StorePair(table, uint64_t(_mm_cvtsi128_si64(hi)), dst + 4);
  StorePair(table, uint64_t(_mm_extract_epi64(hi, 1)), dst + 6);
}

// The pixels are asked for this many bytes ahead of the loop: the table's lines that the
// look-ups bring in otherwise keep the cache's own read-ahead from keeping up with a
// picture that is not in the cache (the usual case: one opened a while ago). Asking
// never faults, past the row's end included.
constexpr int32_t kReadAhead = 1024;

}  // namespace

TL_LANES256 int32_t Row24Wide(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst) {
  // Each 16-byte half holds four pixels and four bytes more; these put each pixel's
  // three bytes in a word of its own.
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                          0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int32_t x = 0;
  const auto eight = [&](const uint8_t* s) TL_LANES256 {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12));
    return SlotsOfColours(_mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), spread));
  };
  // A step's last load ends four bytes past its last pixel, which the row still holds.
  for (; x + 18 <= width; x += 16, src += 48) {
    _mm_prefetch(reinterpret_cast<const char*>(src) + kReadAhead, _MM_HINT_T0);
    StoreEight(table, eight(src), dst + x);
    StoreEight(table, eight(src + 24), dst + x + 8);
  }
  for (; x + 10 <= width; x += 8, src += 24) StoreEight(table, eight(src), dst + x);
  return x;
}

TL_LANES256 int32_t Row32Wide(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst,
                              bool& opaque) {
  const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
  __m256i all = _mm256_set1_epi32(-1);
  int32_t x = 0;
  for (; x + 8 <= width; x += 8, src += 32) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    all = _mm256_and_si256(all, p);
    StoreEight(table, SlotsWide(p), dst + x);  // the slot takes no bit of alpha
  }
  opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(all, alpha), alpha)) == -1;
  return x;
}

}  // namespace ModeGray
#endif
