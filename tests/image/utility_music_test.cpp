/*
 * Checks the writing of private temporary files and the extraction of the background music.
 * Extraction leaves its path in Utility::MusicFilePath, which is shared state and is empty when
 * the resource is missing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "image/utility_music.h"
#include "platform/resources.h"
#include "platform/io/temp_file.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty vector, so comparing with known bytes fails for
// it too.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(UtilityMusic, TemporaryFilesArePrivateFreshAndWhole) {
  // The zeros and the 0xFF would expose a writer that stops at a zero or treats the bytes as text.
  const std::vector<uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0xFF};
  const std::string a = platform::WritePrivateTempFile(bytes, "utility-music-test-", ".mid");
  const std::string b = platform::WritePrivateTempFile({1, 2, 3}, "utility-music-test-", ".mid");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(QDir::tempPath().toStdString()));
  EXPECT_EQ(fs::path(a).extension(), ".mid");
  EXPECT_EQ(ReadAll(a), bytes);
  struct stat st;
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be reading and writing for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fs::remove(a);
  fs::remove(b);
}

TEST(UtilityMusic, ExtractionWritesTheResourceOrNothing) {
  Utility::ExtractBackgroundMusic();
  const std::vector<uint8_t> music = platform::Resources::Load("Resource", "BACKMUSIC");
  if (music.empty()) {
    // Without the piece there is nothing to play and no file to leave behind.
    EXPECT_TRUE(Utility::MusicFilePath.empty());
    return;
  }
  ASSERT_FALSE(Utility::MusicFilePath.empty());
  EXPECT_EQ(ReadAll(Utility::MusicFilePath), music);
  // A second extraction replaces the first file instead of piling them up.
  const std::string first = Utility::MusicFilePath;
  Utility::ExtractBackgroundMusic();
  // Fails just when the first file is still there beside a second one; reusing the same name is
  // allowed.
  EXPECT_FALSE(fs::exists(first) && first != Utility::MusicFilePath);
}

}  // namespace
