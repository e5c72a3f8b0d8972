#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/metafile/gdi_objects.h"

namespace platform::metafile {

// The handle table of a playing metafile. Its size comes from the file's header (a
// 16-bit count), so it never grows past 65536 slots; an index outside it is ignored.
class ObjectTable {
 public:
  explicit ObjectTable(uint32_t count);

  uint32_t Count() const { return uint32_t(slots_.size()); }
  // Puts an object into the lowest free slot (the rule of the older format); -1 when
  // the table is full.
  int32_t AddLowestFree(GdiObject object);
  // Puts an object at an index the record names (the enhanced format); False when
  // the index lies outside the table.
  bool Put(uint32_t index, GdiObject object);
  // Null for an empty slot or an index outside the table.
  const GdiObject* Get(uint32_t index) const;
  void Delete(uint32_t index);

 private:
  void MarkUsed(uint32_t index, bool used);
  std::vector<std::unique_ptr<GdiObject>> slots_;
  std::vector<uint64_t> used_;  // one bit a slot, to find the lowest free one fast
};

}  // namespace platform::metafile
