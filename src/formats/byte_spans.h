#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Stretches of a file's bytes, as [start, end) offsets, that the rows, strips or tiles
// of a picture point at.
using ByteSpans = std::vector<std::pair<uint64_t, uint64_t>>;

// How many bytes of the file the spans cover, each byte counted once however many spans
// share it: what a crafted file whose entries all point at one run really holds.
// Reorders the spans.
uint64_t DistinctBytes(ByteSpans& spans);
