/*
 * Checks two questions about a path: whether anything exists there, and whether it is a file with
 * at least one byte. The fixture creates a folder before each test and removes it with its
 * contents afterwards, so no test sees the files of another.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "image/utility_files.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class UtilityFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(test::TempDir()) / "utility_files";
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(UtilityFiles, ExistsForFilesAndFolders) {
  EXPECT_TRUE(Utility::FileExists(Write("a.png", "x")));
  EXPECT_TRUE(Utility::FileExists(dir_.string()));
  EXPECT_FALSE(Utility::FileExists((dir_ / "missing.png").string()));
  EXPECT_FALSE(Utility::FileExists(""));
}

TEST_F(UtilityFiles, NotEmptyOnlyForFilesWithBytes) {
  EXPECT_TRUE(Utility::IsFileNotEmpty(Write("one.bin", "1")));
  EXPECT_FALSE(Utility::IsFileNotEmpty(Write("empty.bin", "")));
  EXPECT_FALSE(Utility::IsFileNotEmpty(dir_.string()));
  EXPECT_FALSE(Utility::IsFileNotEmpty((dir_ / "missing.bin").string()));
  EXPECT_FALSE(Utility::IsFileNotEmpty(""));
  // A FIFO without a writer would block a plain open for ever.
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Utility::IsFileNotEmpty(fifo));
}

TEST_F(UtilityFiles, FilesOfTwoGigabytesAndMoreAreNotEmpty) {
  // Sparse files: the sizes whose low 32 bits read as negative or zero.
  for (const int64_t size : {int64_t(1) << 31, int64_t(1) << 32}) {
    // Writing no bytes also cuts the file of the previous round back to zero length.
    const std::string path = Write("big.bin", "");
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The result is kept until the descriptor is closed, so a skipped test does not leave it open.
    const bool grown = ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    if (!grown) GTEST_SKIP() << "the temporary folder holds no file of " << size << " bytes";
    EXPECT_TRUE(Utility::IsFileNotEmpty(path)) << size;
  }
}

}  // namespace
