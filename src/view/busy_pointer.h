#pragma once

namespace view {

// The application-wide busy pointer while it lives. Guards nest: the pointer is the
// windows' own again once the last one has ended.
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace view
