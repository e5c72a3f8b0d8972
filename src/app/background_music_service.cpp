#include "app/background_music_service.h"

#include "app/background_music.h"

void BackgroundMusicService::Start() {
  // Without a thread the editor goes on in silence.
  thread_.CreateThread(1000, 0, 0);
}

void BackgroundMusicService::Stop() { thread_.TerminateCurrentThread(0); }

void BackgroundMusicService::CloseDevice() { StartUp::BackgroundMusicDevice().Close(); }
