#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CImage;

namespace formats_test {

using Bytes = std::vector<uint8_t>;

std::string Fixture(const std::string& name);  // tests/fixtures/formats/<name>
std::string TempPath(const std::string& name);  // a fresh path in the run's temporary folder

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

uint32_t U32At(const Bytes& b, size_t offset);
uint16_t U16At(const Bytes& b, size_t offset);
void PutU32(Bytes& b, size_t offset, uint32_t v);
void PutU16(Bytes& b, size_t offset, uint16_t v);

// 200 bytes that start with `head` and carry the DICOM mark at offset 128.
Bytes DicomLike(const char* head);

// The image's pixels as R, G, B, A bytes, rows top-down; alpha 255 below 32 bits.
Bytes ImageRgba(const CImage& img);

// What ImageMagick decodes from a file (first image or `frame`), as R, G, B, A bytes;
// nothing when the tool is not installed or fails.
std::optional<Bytes> ToolRgba(const std::string& path, int frame = 0);
bool ToolAvailable();

// Success when ImageMagick decodes the file to `expected` within `tolerance` per
// channel, or when the tool is not installed.
::testing::AssertionResult ToolMatches(const std::string& path, const Bytes& expected, bool withAlpha,
                                       int tolerance = 0, int frame = 0);

// Largest difference of any channel, and the first pixel where it happens.
int MaxChannelDifference(const Bytes& a, const Bytes& b, bool withAlpha, size_t* where = nullptr);

}  // namespace formats_test
