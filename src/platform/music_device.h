#pragma once
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// Where the music device's sound goes and which sound font it plays with.
struct MusicOutput {
  // Empty: the synthesiser's default audio driver.
  std::string AudioDriver;
  // Empty: the General MIDI sound font the synthesiser names as its default.
  std::string SoundFont;
  // Set: no audio driver; the sound goes into this file as raw 32-bit float stereo
  // samples at RenderSampleRate without reverb or chorus, one block per RenderBlock call,
  // and the tune keeps time by the samples rendered rather than by the clock.
  std::string RenderFile;
};

// The MIDI sequencer the background music plays on: one tune, opened once, played from
// its start, paused and closed. Every call is silent: without an audio device, a sound
// font or a readable tune the device simply stays closed and the other calls do
// nothing. Calls from several threads are carried out one at a time.
class MusicDevice {
 public:
  static constexpr int RenderSampleRate = 44100;
  static constexpr int RenderBlockFrames = 64;

  explicit MusicDevice(MusicOutput output = {});
  virtual ~MusicDevice();
  MusicDevice(const MusicDevice&) = delete;
  MusicDevice& operator=(const MusicDevice&) = delete;

  // Reads the MIDI file at path into memory (the file may be deleted right after) and
  // readies the synthesiser and its output. Nothing when already open, and nothing
  // (the device stays closed) when memory is short.
  virtual void Open(const std::string& path);
  // Starts the tune anew from its first tick, also after it has ended.
  virtual void PlayFromStart();
  // Stops the sound where the tune stands.
  virtual void Pause();
  // Releases the output, the player and the synthesiser. Nothing when closed.
  virtual void Close();

  bool IsOpen() const;
  // Renders one block of RenderBlockFrames frames into the render file; false when the
  // device is not open for rendering.
  bool RenderBlock();

 private:
  struct Synth;
  void OpenLocked(const std::string& path);

  mutable std::mutex mutex_;
  const MusicOutput output_;
  std::unique_ptr<Synth> synth_;
};

}  // namespace platform
