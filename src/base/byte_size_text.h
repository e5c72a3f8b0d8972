#pragma once
#include <cstdint>
#include <string>

// A byte count as the read-outs show it: below 1024 the number and "字节"; below
// 1024 x 1024 kilobytes with two decimals and "KB"; from there megabytes and "MB".
// The decimals are rounded halves away from zero (1152 bytes read 1.13KB).
std::string ByteSizeText(uint64_t bytes);
