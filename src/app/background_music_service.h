#pragma once
#include "app/background_music_thread.h"
#include "app/frm_main_services.h"

// The main window's background music: the worker thread on the shared music device.
class BackgroundMusicService : public MainWindowServices::BackgroundMusic {
 public:
  void Start() override;
  void Stop() override;
  void CloseDevice() override;

 private:
  Thread thread_;
};
