#pragma once
#include <cstdint>
#include <string>

// What the status strip says when an operation has ended: its name, the milliseconds it
// took, and what the operation adds of its own.
inline std::string OperationTimeText(const std::string& name, int64_t ms, const std::string& info) {
  return name + ": " + std::to_string(ms) + "ms" + info;
}
