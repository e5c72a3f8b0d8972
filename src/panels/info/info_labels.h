#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The captions of one colour read-out for each model (ReadoutColorSpace 0 grey, 1 RGB,
// 2 Web, 3 HSB, 4 CMYK, 5 Lab); nullopt: the label is hidden and keeps its caption.
namespace info {

constexpr int32_t kModelCount = 6;
std::array<std::optional<std::string>, 4> LabelSet(int32_t model);
// The model menu's items.
const char* ModelMenuText(int32_t model);

}  // namespace info
