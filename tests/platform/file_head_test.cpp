/*
 * Checks that FileHead holds a file's first and last bytes from a single open and goes back to
 * disk only for what the first bytes don't cover. Known bytes are written to the temporary
 * directory, read back through the class and compared, while the shared I/O counters, reset before
 * each measurement, show how many opens and bytes that took.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/io/file_head.h"
#include "platform/io/io_count.h"
#include "support/test_environment.h"

namespace {

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> b(n);
  // The i / 251 term keeps the bytes from repeating every 256: byte 256 is 1 where byte 0 is 0.
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + i / 251);
  return b;
}

std::string Write(const std::vector<uint8_t>& b, const std::string& name) {
  const std::string path = test::TempDir() + "/" + name;
  // The temporary stream closes at the end of this statement, so the bytes are flushed before the
  // path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return path;
}

}  // namespace

TEST(FileHead, HoldsTheFirstAndLastBytesAndReadsTheRestThroughOneOpen) {
  for (size_t size : {size_t(0), size_t(5), FileHead::kLastBytes + 3, FileHead::kFirstBytes,
                      FileHead::kFirstBytes + 10, 3 * FileHead::kFirstBytes + 17}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> bytes = Pattern(size);
    const std::string path = Write(bytes, "head.bin");
    ResetIoCount();
    FileHead head;
    ASSERT_TRUE(head.Open(path));
    EXPECT_EQ(head.Path(), path);
    EXPECT_EQ(head.Size(), size);
    ASSERT_EQ(head.FirstSize(), std::min(size, FileHead::kFirstBytes));
    EXPECT_TRUE(std::equal(head.First(), head.First() + head.FirstSize(), bytes.begin()));
    ASSERT_EQ(head.LastSize(), std::min(size, FileHead::kLastBytes));
    EXPECT_TRUE(std::equal(head.Last(), head.Last() + head.LastSize(), bytes.end() - long(head.LastSize())));

    FileBytes all;
    ASSERT_TRUE(head.ReadAll(all));
    ASSERT_EQ(all.Size, size);
    EXPECT_TRUE(std::equal(all.Begin(), all.Begin() + all.Size, bytes.begin()));
    FileBytes range;
    if (size > 20) {
      ASSERT_TRUE(head.ReadRange(size - 20, 20, range));
      EXPECT_TRUE(std::equal(range.Begin(), range.Begin() + 20, bytes.end() - 20));
    }
    EXPECT_FALSE(head.ReadRange(size, 1, range)) << "past the end";
    // 1 + UINT64_MAX wraps to 0, so a bounds check on the plain sum would let this through.
    EXPECT_FALSE(head.ReadRange(1, UINT64_MAX, range));
    // One open; the head's bytes are never read twice.
    const IoCount count = CurrentIoCount();
    EXPECT_EQ(count.Opens, 1u);
    // Above kFirstBytes the last bytes count twice, and ReadRange adds only what lies beyond the
    // head: at kFirstBytes + 10, 10 of the 20 bytes.
    const uint64_t tail = size > FileHead::kFirstBytes ? FileHead::kLastBytes : 0;
    const uint64_t ranged = size > FileHead::kFirstBytes ? std::min<uint64_t>(20, size - FileHead::kFirstBytes) : 0;
    EXPECT_EQ(count.BytesRead, size + tail + ranged);
  }
}

TEST(FileHead, RefusesWhatIsNoRegularFile) {
  FileHead head;
  EXPECT_FALSE(head.Open(test::TempDir()));
  EXPECT_FALSE(head.IsOpen());
  EXPECT_FALSE(head.Open(test::TempDir() + "/missing.bin"));
  const std::string fifo = test::TempDir() + "/head.fifo";
  // mkfifo fails if a pipe from an earlier run is still there.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(head.Open(fifo)) << "without blocking on the pipe";
  FileBytes out;
  EXPECT_FALSE(head.ReadAll(out));
}

TEST(FileHead, FromBytesServesEverythingFromMemory) {
  const std::vector<uint8_t> bytes = Pattern(FileHead::kFirstBytes + 100);
  ResetIoCount();
  const FileHead head = FileHead::FromBytes("memory", bytes);
  EXPECT_EQ(head.Size(), bytes.size());
  EXPECT_EQ(head.Last()[head.LastSize() - 1], bytes.back());
  FileBytes all;
  ASSERT_TRUE(head.ReadAll(all));
  EXPECT_TRUE(std::equal(all.Begin(), all.Begin() + all.Size, bytes.begin()));
  // Checked before HeadMatches below, which is given a file on disk.
  EXPECT_EQ(CurrentIoCount().BytesRead, 0u);
  EXPECT_TRUE(HeadMatches(Write(bytes, "m.bin"), [](const FileHead& h) { return h.Size() > 0; }));
}
