#pragma once
#include <array>

namespace thinning {

// Entry `code` is true when a marked pixel of that neighbour code is deleted.
const std::array<bool, 256>& IndexTable();

}  // namespace thinning
