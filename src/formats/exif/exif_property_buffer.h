#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One property item: an id, a value type and the value bytes, little-endian.
struct PropertyItem {
  uint32_t Id = 0;
  uint16_t Type = 0;
  std::vector<uint8_t> Value;
};

// The image's property buffer: the items one after the other, each a 16-byte record
// head (id, length, type, two bytes of padding, four unused bytes) and its value.
namespace PropertyBuffer {

constexpr size_t kRecordHead = 16;

std::vector<uint8_t> Pack(const std::vector<PropertyItem>& items);
// The first `count` records; a record that runs past the buffer ends the list.
std::vector<PropertyItem> Unpack(const std::vector<uint8_t>& buffer, int32_t count);

}  // namespace PropertyBuffer
