#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

// One option value handed by the save dialog: an integer, a real, a Boolean or a text.
using SaveOption = std::variant<int64_t, double, bool, std::string>;

// The option list of a save, indexed from 0; each format's writer reads its entries
// by position. Reading past the end or an entry of an unusable kind gives the
// writer's default, so a short list never breaks a save.
struct ImageSaveOptions {
  std::vector<SaveOption> Values;

  ImageSaveOptions() = default;
  ImageSaveOptions(std::initializer_list<SaveOption> values) : Values(values) {}

  size_t Count() const { return Values.size(); }
  // A real is rounded to the nearest integer (halves to even), a Boolean gives 0 or 1.
  int32_t Integer(size_t index, int32_t fallback = 0) const;
  // Any non-zero number is true.
  bool Boolean(size_t index, bool fallback = false) const;
  std::string Text(size_t index, const std::string& fallback = "") const;
};
