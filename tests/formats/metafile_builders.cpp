/*
 * Builds EMF and WMF files and bitmap parts in memory as byte vectors. MakeEmf and MakePlainWmf
 * lay down a header, append the records and an end record, and only then write the sizes that
 * depend on the whole. The placeable variants share one helper that stamps the 22-byte header and
 * its checksum.
 */
#include "metafile_builders.h"

namespace formats_test {

Bytes EmfRecord(uint32_t type, const std::vector<uint32_t>& fields) {
  Bytes r(8 + 4 * fields.size());
  PutU32(r, 0, type);
  // The size counts the 8 bytes of type and size too: three fields give 20.
  PutU32(r, 4, uint32_t(r.size()));
  for (size_t i = 0; i < fields.size(); ++i) PutU32(r, 8 + 4 * i, fields[i]);
  return r;
}

Bytes MakeEmf(int64_t width, int64_t height, const std::vector<Bytes>& records) {
  Bytes b = ReadBytes(Fixture("emf/line.emf"));
  b.resize(108);
  // The frame is in hundredths of a millimetre, 2540 to the inch; adding 48 rounds to nearest, so
  // 100 pixels give 2646.
  PutU32(b, 32, uint32_t((width * 2540 + 48) / 96));
  PutU32(b, 36, uint32_t((height * 2540 + 48) / 96));
  PutU16(b, 56, 16);  // handles
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  // The last field repeats the record's own size, 8 + 3 * 4 = 20.
  const Bytes eof = EmfRecord(14, {0, 0, 20});
  b.insert(b.end(), eof.begin(), eof.end());
  PutU32(b, 48, uint32_t(b.size()));
  // The count includes the header and the end record.
  PutU32(b, 52, uint32_t(records.size() + 2));
  return b;
}

Bytes MakePlainWmf(const WmfRecords& records) {
  Bytes b(18, 0);
  PutU16(b, 0, 1);
  PutU16(b, 2, 9);
  PutU16(b, 4, 0x0300);
  PutU16(b, 10, 16);  // objects
  auto add = [&](uint16_t fn, const std::vector<uint16_t>& params) {
    const size_t at = b.size();
    b.resize(at + 6 + 2 * params.size());
    // WMF sizes are in 16-bit words: three for size and function, then one per parameter.
    PutU32(b, at, uint32_t(3 + params.size()));
    PutU16(b, at + 4, fn);
    for (size_t i = 0; i < params.size(); ++i) PutU16(b, at + 6 + 2 * i, params[i]);
  };
  for (const auto& [fn, params] : records) add(fn, params);
  add(0, {});
  PutU32(b, 6, uint32_t(b.size() / 2));
  return b;
}

namespace {

void SetPlaceable(Bytes& b, uint16_t right, uint16_t bottom, uint16_t unitsPerInch) {
  PutU32(b, 0, 0x9AC6CDD7);
  PutU16(b, 4, 0);
  PutU16(b, 6, 0);
  PutU16(b, 8, 0);
  PutU16(b, 10, right);
  PutU16(b, 12, bottom);
  PutU16(b, 14, unitsPerInch);
  PutU32(b, 16, 0);
  // The checksum XORs the ten words before it, so the fields above must be written first.
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= U16At(b, 2 * i);
  PutU16(b, 20, sum);
}

}  // namespace

Bytes MakePlaceableWmf(uint16_t right, uint16_t bottom, uint16_t unitsPerInch, const WmfRecords& records) {
  const Bytes plain = MakePlainWmf(records);
  Bytes b(22, 0);
  b.insert(b.end(), plain.begin(), plain.end());
  SetPlaceable(b, right, bottom, unitsPerInch);
  return b;
}

Bytes PlaceableBox(uint16_t right, uint16_t bottom, uint16_t unitsPerInch) {
  Bytes b = ReadBytes(Fixture("wmf/line_placeable.wmf"));
  SetPlaceable(b, right, bottom, unitsPerInch);
  return b;
}

namespace {

// A positive height means bottom-up rows, which both callers rely on when placing pixels.
Bytes InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t imageBytes) {
  Bytes h(40, 0);
  PutU32(h, 0, 40);
  PutU32(h, 4, uint32_t(width));
  PutU32(h, 8, uint32_t(height));
  PutU16(h, 12, 1);
  PutU16(h, 14, bits);
  PutU32(h, 20, imageBytes);
  return h;
}

}  // namespace

DibBytes Dib24(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
  // Rows are padded to 4 bytes: width 3 needs 9 and takes 12.
  const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  DibBytes d;
  d.Bits.assign(stride * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = pixels[size_t(y) * size_t(width) + size_t(x)];
      uint8_t* p = d.Bits.data() + stride * size_t(height - 1 - y) + 3 * size_t(x);
      // Blue is stored first, red last.
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
    }
  d.Info = InfoHeader(width, height, 24, uint32_t(d.Bits.size()));
  return d;
}

DibBytes Dib1(int32_t width, int32_t height, const std::vector<uint8_t>& bits) {
  const size_t stride = (size_t(width) + 31) / 32 * 4;
  DibBytes d;
  d.Bits.assign(stride * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (bits[size_t(y) * size_t(width) + size_t(x)])
        d.Bits[stride * size_t(height - 1 - y) + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
  d.Info = InfoHeader(width, height, 1, uint32_t(d.Bits.size()));
  const uint8_t table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  d.Info.insert(d.Info.end(), table, table + 8);
  return d;
}

std::vector<uint32_t> Words32(const Bytes& b) {
  Bytes padded = b;
  // Five bytes become eight, giving two words; empty input gives none.
  padded.resize((b.size() + 3) / 4 * 4, 0);
  std::vector<uint32_t> w(padded.size() / 4);
  for (size_t i = 0; i < w.size(); ++i) w[i] = U32At(padded, 4 * i);
  return w;
}

}  // namespace formats_test
