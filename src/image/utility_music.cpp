#include "image/utility_music.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "platform/resources.h"
#include "platform/io/temp_file.h"

namespace Utility {

namespace {

void RemoveMusicFile() {
  if (!MusicFilePath.empty()) ::unlink(MusicFilePath.c_str());
  MusicFilePath.clear();
}

}  // namespace

void ExtractBackgroundMusic() {
  const std::vector<uint8_t> music = platform::Resources::Load("Resource", "BACKMUSIC");
  if (music.empty()) return;
  // The temporary folder is shared with every user: a fixed name there could be a
  // planted link to someone else's file, so the file gets a fresh private one.
  const std::string path = platform::WritePrivateTempFile(music, "tessaline-music-", ".mid");
  if (path.empty()) return;
  RemoveMusicFile();  // an earlier extraction's file
  MusicFilePath = path;
  static const bool cleanupRegistered = [] { return std::atexit(RemoveMusicFile) == 0; }();
  (void)cleanupRegistered;
}

}  // namespace Utility
