/*
 * Keeps the objects in slots with a bitmap beside them whose bit is set where the slot holds an
 * object; adding, replacing and deleting update both together.
 */
#include "platform/metafile/object_table.h"

namespace platform::metafile {

ObjectTable::ObjectTable(uint32_t count) : slots_(count), used_((size_t(count) + 63) / 64, 0) {}

void ObjectTable::MarkUsed(uint32_t index, bool used) {
  const uint64_t bit = uint64_t(1) << (index % 64);
  if (used) used_[index / 64] |= bit;
  else used_[index / 64] &= ~bit;
}

int32_t ObjectTable::AddLowestFree(GdiObject object) {
  for (size_t w = 0; w < used_.size(); ++w) {
    if (used_[w] == ~uint64_t(0)) continue;
    const uint32_t index = uint32_t(w * 64 + size_t(__builtin_ctzll(~used_[w])));
    // The last word can have bits past the table: with 70 slots, a full table finds bit 70 free
    // and ends here.
    if (index >= slots_.size()) return -1;
    slots_[index] = std::make_unique<GdiObject>(std::move(object));
    MarkUsed(index, true);
    return int32_t(index);
  }
  return -1;
}

bool ObjectTable::Put(uint32_t index, GdiObject object) {
  if (index >= slots_.size()) return false;
  // An object already at the index is destroyed.
  slots_[index] = std::make_unique<GdiObject>(std::move(object));
  MarkUsed(index, true);
  return true;
}

const GdiObject* ObjectTable::Get(uint32_t index) const {
  return index < slots_.size() ? slots_[index].get() : nullptr;
}

void ObjectTable::Delete(uint32_t index) {
  if (index >= slots_.size()) return;
  slots_[index].reset();
  MarkUsed(index, false);
}

}  // namespace platform::metafile
