#include "app/background_music.h"

#include <unistd.h>

#include <string>

#include "app/shell_state.h"
#include "image/utility_music.h"

namespace StartUp {

namespace {

constexpr int32_t kIdle = 1;
constexpr int32_t kOpen = 2;
constexpr int32_t kPlayFromStart = 3;
constexpr int32_t kPause = 4;
constexpr int32_t kClose = 5;

// The word goes back to idle only while it still holds the command just carried out: a
// command the interface wrote meanwhile is the next one to run.
void CommandDone(int32_t command) { Shell::MusicState.compare_exchange_strong(command, kIdle); }

}  // namespace

void PlayBackgroundMusic(int32_t lParam, platform::MusicDevice& device, const std::function<bool()>& wait) {
  if (lParam != 1000) return;
  for (;;) {
    const int32_t command = Shell::MusicState.load();
    switch (command) {
      case kOpen: {
        const std::string path = Utility::MusicFilePath;
        device.Open(path);
        // The device holds the tune in memory; the file is not needed any more.
        if (!path.empty()) ::unlink(path.c_str());
        CommandDone(command);
        break;
      }
      case kPlayFromStart:
        device.PlayFromStart();
        CommandDone(command);
        break;
      case kPause:
        device.Pause();
        CommandDone(command);
        break;
      case kClose:
        device.Close();
        return;
      default:
        break;
    }
    if (!wait()) return;
  }
}

platform::MusicDevice& BackgroundMusicDevice() {
  static platform::MusicDevice device;
  return device;
}

}  // namespace StartUp
