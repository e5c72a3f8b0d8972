/*
 * Plays a WAV resource that is loaded on the first call and kept for later ones.
 */
#include "controls/system_beep.h"

#include "platform/resources.h"
#include "platform/sound.h"

namespace controls {

void SystemBeep() {
  static const std::vector<uint8_t> wav = platform::Resources::Load("SOUND", "Normal");
  platform::Sound::PlayWav(wav);
}

}  // namespace controls
