#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/colors.h"

namespace ColorTables {

// One stored colour with its display name, as the fixed sets list them.
struct NamedEntry {
  COLORREF Color;
  const char* Name;
};

// Replaces a set's two lists by the table, entry for entry.
template <std::size_t N>
void AssignSet(const NamedEntry (&table)[N], std::vector<COLORREF>& colors, std::vector<std::string>& names) {
  colors.assign(N, 0);
  names.assign(N, std::string());
  for (std::size_t i = 0; i < N; ++i) {
    colors[i] = table[i].Color;
    names[i] = table[i].Name;
  }
}

}  // namespace ColorTables
