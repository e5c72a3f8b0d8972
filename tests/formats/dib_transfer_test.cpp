/*
 * Checks the arithmetic and run-length coding behind bitmap transfer, and the file writer that
 * replaces its target only on Commit. Pixel rows are encoded and decoded again in memory, then a
 * hand-made stream tests the row limit. The writer is dropped once without Commit, committed once
 * over an existing file, and finally pointed at a missing folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "format_test_support.h"
#include "platform/io/atomic_file.h"
#include "formats/bmp_parser.h"
#include "platform/dib_transfer.h"

using namespace formats_test;

TEST(FormatDibTransfer, MaskShiftAndMultiplyDivide) {
  // The shift is the position of the lowest set bit; an empty mask gives 0.
  EXPECT_EQ(BmpParser::MaskToShift(0), 0);
  EXPECT_EQ(BmpParser::MaskToShift(0x8000), 15);
  EXPECT_EQ(BmpParser::MaskToShift(0x07E0), 5);
  EXPECT_EQ(BmpParser::MaskToShift(0x80000000u), 31);
  EXPECT_EQ(DibTransfer::MulDiv(1, 255, 2), 128);   // 127.5 rounds away from zero
  EXPECT_EQ(DibTransfer::MulDiv(-1, 255, 2), -128);
  EXPECT_EQ(DibTransfer::MulDiv(7, 255, 15), 119);
  // A zero divisor yields -1 instead of dividing.
  EXPECT_EQ(DibTransfer::MulDiv(5, 5, 0), -1);
  // Narrow fields repeat their bits: 5 bits of 1s are 255, 5-bit 16 is 132.
  EXPECT_EQ(DibTransfer::FieldExpander(0x7C00)(0x7C00), 255);
  // The bits 10000 followed by their own top three, 100, make 10000100, which is 132.
  EXPECT_EQ(DibTransfer::FieldExpander(0x001F)(16), 132);
  EXPECT_EQ(DibTransfer::FieldExpander(0x8000)(0x8000), 255);
  EXPECT_EQ(DibTransfer::FieldExpander(0x03FF)(0x03FF), 255);  // 10 bits keep their top 8
}

TEST(FormatDibTransfer, RunLengthRoundTripsAndStaysInItsRows) {
  std::mt19937 rnd(20240611);
  for (int bits : {4, 8}) {
    // A run's count is one byte, so the widths sit around 255 and, with 517, beyond two full runs.
    for (int32_t width : {1, 2, 3, 5, 254, 255, 256, 300, 517}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, width " + std::to_string(width));
      const int32_t height = 4;
      // Rows are rounded up to four bytes: 5 pixels of 4 bits take 4 bytes, 5 of 8 bits take 8.
      const int64_t stride = ((int64_t(width) * bits + 31) / 32) * 4;
      // Both buffers start at zero, so comparing them whole also catches a decoder that writes
      // into the padding.
      std::vector<uint8_t> src(size_t(stride * height), 0), back(src.size(), 0);
      // Runs, literals and lone pixels mixed.
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t v = (x / 7) % 3 == 0 ? uint32_t(y) : rnd() % 3 == 0 ? uint32_t(x % 2) : uint32_t(rnd());
          uint8_t* row = src.data() + y * stride;
          // With 4 bits, the even pixel takes the high half of the byte.
          if (bits == 8) row[x] = uint8_t(v);
          else row[x / 2] |= uint8_t((v & 15) << ((x & 1) ? 0 : 4));
        }
      const std::vector<uint8_t> stream = DibTransfer::EncodeRle({src.data(), stride, width, height}, bits);
      DibTransfer::DecodeRle(stream.data(), stream.size(), bits, true, {back.data(), stride, width, height});
      EXPECT_EQ(src, back);
      ASSERT_GE(stream.size(), 2u);
      EXPECT_EQ(stream[stream.size() - 2], 0);
      // 0, 1 is the end-of-bitmap mark.
      EXPECT_EQ(stream.back(), 1);
    }
  }
  // A run longer than the row is cut at its end and never reaches the next row.
  std::vector<uint8_t> rows(8, 0);
  const uint8_t longRun[] = {200, 9, 0, 1};
  DibTransfer::DecodeRle(longRun, sizeof longRun, 8, true, {rows.data(), 4, 3, 2});
  // The stream's first row is the last in memory. It takes three of the 200 pixels; the padding
  // byte and the other row stay 0.
  EXPECT_EQ(rows, (std::vector<uint8_t>{0, 0, 0, 0, 9, 9, 9, 0}));
}

TEST(FormatAtomicFile, ReplacesOnlyAfterACompleteWrite) {
  const std::string path = TempPath("target.bin");
  WriteBytes(path, {7, 7, 7});
  {
    AtomicFileWriter w(path);
    ASSERT_TRUE(w.Ok());
    w.U32(0x01020304);
    // Dropped without Commit: the old file stays, the temporary one goes.
  }
  EXPECT_EQ(ReadBytes(path), (Bytes{7, 7, 7}));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    (void)e;
    ++entries;
  }
  // Only the target is left in its folder, so the temporary file is gone.
  EXPECT_EQ(entries, 1);

  // The replacement must take over the old file's permissions.
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  AtomicFileWriter w(path);
  w.U16(0xBEEF);
  std::vector<uint8_t> big(3 << 20, 0x5A);  // past the buffer
  w.Write(big.data(), big.size());
  ASSERT_TRUE(w.Commit());
  const Bytes now = ReadBytes(path);
  ASSERT_EQ(now.size(), 2 + big.size());
  // U16 writes the low byte first.
  EXPECT_EQ(now[0], 0xEF);
  EXPECT_EQ(now.back(), 0x5A);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));

  AtomicFileWriter nowhere(TempPath("missing/dir/file"));
  EXPECT_FALSE(nowhere.Ok());
  // Commit also reports the failed open.
  EXPECT_FALSE(nowhere.Commit());
}
