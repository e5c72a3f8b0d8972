/*
 * Packs equal neighbouring bytes into three-byte run codes and unpacks them, with the value 128 as
 * the escape, so a lone 128 needs a code of its own.
 */
#include "formats/ras_run_length.h"

#include <cstring>

namespace RasRunLength {

size_t Decode(const uint8_t* data, size_t size, uint8_t* out, size_t outSize) {
  size_t i = 0, o = 0;
  while (i < size && o < outSize) {
    const uint8_t b = data[i++];
    if (b != 128) {
      out[o++] = b;
      continue;
    }
    // An escape cut off by the end of the input is dropped; the bytes written so far still count.
    if (i >= size) break;
    const uint8_t n = data[i++];
    if (n == 0) {
      out[o++] = 128;
      continue;
    }
    if (i >= size) break;
    const uint8_t v = data[i++];
    const size_t copies = std::min<size_t>(size_t(n) + 1, outSize - o);
    std::memset(out + o, v, copies);
    o += copies;
  }
  return o;
}

namespace {

void EmitRun(std::vector<uint8_t>& out, uint8_t value, size_t count) {
  // A pair of 128s is shorter as a run, 3 bytes against 4 for two escapes; other pairs stay
  // literal, 2 bytes against 3.
  if (count >= 3 || (count == 2 && value == 128)) {
    out.insert(out.end(), {128, uint8_t(count - 1), value});
  } else if (count == 2) {
    out.insert(out.end(), {value, value});
  } else if (value == 128) {
    out.insert(out.end(), {128, 0});
  } else {
    out.push_back(value);
  }
}

}  // namespace

std::vector<uint8_t> Encode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  if (size == 0) return out;
  out.reserve(size + size / 64 + 8);
  uint8_t value = data[0];
  size_t count = 1;
  for (size_t i = 1; i < size; ++i) {
    // EmitRun stores count - 1 in one byte, so 300 equal bytes become runs of 256 and 44.
    if (data[i] == value && count < 256) {
      ++count;
      continue;
    }
    EmitRun(out, value, count);
    value = data[i];
    count = 1;
  }
  EmitRun(out, value, count);
  return out;
}

}  // namespace RasRunLength
