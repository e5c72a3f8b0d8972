/*
 * Turns a list of property items into one flat byte block and back. Pack and Unpack share nothing
 * but the record layout, so a changed field order or width in one has to be matched in the other.
 */
#include "formats/exif/exif_property_buffer.h"

#include "platform/io/byte_cursor.h"

namespace PropertyBuffer {

std::vector<uint8_t> Pack(const std::vector<PropertyItem>& items) {
  size_t total = 0;
  for (const PropertyItem& item : items) total += kRecordHead + item.Value.size();
  std::vector<uint8_t> out;
  out.reserve(total);
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  for (const PropertyItem& item : items) {
    u32(item.Id);
    u32(uint32_t(item.Value.size()));
    out.push_back(uint8_t(item.Type));
    out.push_back(uint8_t(item.Type >> 8));
    out.push_back(0);
    out.push_back(0);
    u32(0);
    out.insert(out.end(), item.Value.begin(), item.Value.end());
  }
  return out;
}

std::vector<PropertyItem> Unpack(const std::vector<uint8_t>& buffer, int32_t count) {
  std::vector<PropertyItem> items;
  ByteCursor c(buffer.data(), buffer.size());
  for (int32_t i = 0; i < count && c.Has(kRecordHead); ++i) {
    PropertyItem item;
    item.Id = c.U32();
    const uint32_t length = c.U32();
    item.Type = c.U16();
    // The 10 bytes read so far and these 6 make up the 16-byte head, which leaves the cursor on
    // the value.
    c.Skip(6);
    const uint8_t* value = c.Take(length);
    if (!value) break;
    item.Value.assign(value, value + length);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace PropertyBuffer
