#pragma once
#include <cstdint>
#include <functional>

#include "platform/music_device.h"

namespace StartUp {

// The music worker's loop. Returns at once unless lParam is 1000. Otherwise it reads
// Shell::MusicState, carries out the command found there (2 opens the tune at
// Utility::MusicFilePath and deletes that file, 3 plays from the start, 4 pauses,
// 5 closes the device and returns; 0 and 1 do nothing), puts the word back to 1 unless
// a new command has been written meanwhile, and pauses through wait before the next
// look. It also returns when wait says the thread is to end.
void PlayBackgroundMusic(int32_t lParam, platform::MusicDevice& device, const std::function<bool()>& wait);

// The one music device of the process, played by the worker and closed once more by
// the main window at unload.
platform::MusicDevice& BackgroundMusicDevice();

}  // namespace StartUp
