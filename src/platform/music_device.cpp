#include "platform/music_device.h"

#include <fluidsynth.h>
#include <sys/mman.h>

#include <new>

#include "platform/io/file_bytes.h"

namespace platform {

namespace {

// A MIDI tune is a few kilobytes; anything far larger is not one.
constexpr uint64_t kMostMidiBytes = 16u << 20;
// Where Debian's General MIDI sound font stands when the synthesiser names none.
constexpr const char* kFallbackSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// The synthesiser reports its failures on the console; the music fails in silence.
void SilenceSynthLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
}

// The synthesiser, its sound font and its audio output take some tens of megabytes and
// threads of their own, and the libraries under them end the process when memory runs
// out partway through their start. They start only when this much address room can be
// had first, so a process near its memory limit goes on without music instead.
constexpr size_t kRoomToStart = size_t(256) << 20;

bool RoomToStart() {
  void* room = ::mmap(nullptr, kRoomToStart, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, kRoomToStart);
  return true;
}

std::string DefaultSoundFont(fluid_settings_t* settings) {
  char* named = nullptr;
  if (fluid_settings_dupstr(settings, "synth.default-soundfont", &named) == FLUID_OK && named && *named) {
    std::string path(named);
    fluid_free(named);
    return path;
  }
  if (named) fluid_free(named);
  return kFallbackSoundFont;
}

}  // namespace

// The synthesiser's objects, each released by Close in the reverse order of their making.
struct MusicDevice::Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* driver = nullptr;
  fluid_file_renderer_t* renderer = nullptr;
  fluid_player_t* player = nullptr;

  ~Synth() {
    // The output renders from the player on a thread of its own: it goes first, so no
    // block is being rendered while the player and the synthesiser are deleted.
    if (driver) delete_fluid_audio_driver(driver);
    if (renderer) delete_fluid_file_renderer(renderer);
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

MusicDevice::MusicDevice(MusicOutput output) : output_(std::move(output)) {}

MusicDevice::~MusicDevice() { Close(); }

void MusicDevice::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (synth_ || !RoomToStart()) return;
  try {
    OpenLocked(path);
  } catch (const std::bad_alloc&) {
    synth_.reset();  // no music
  }
}

void MusicDevice::OpenLocked(const std::string& path) {
  FileBytes tune;
  if (path.empty() || !ReadFileBytes(path, kMostMidiBytes, tune) || tune.Size == 0) return;
  SilenceSynthLog();

  auto s = std::make_unique<Synth>();
  s->settings = new_fluid_settings();
  if (!s->settings) return;
  // Only the samples of the instruments the tune uses are loaded, not the whole font.
  fluid_settings_setint(s->settings, "synth.dynamic-sample-loading", 1);
  const bool rendering = !output_.RenderFile.empty();
  if (rendering) {
    // Dry and undithered, so the file shows exactly when the notes sound and stop.
    fluid_settings_setint(s->settings, "synth.reverb.active", 0);
    fluid_settings_setint(s->settings, "synth.chorus.active", 0);
    fluid_settings_setstr(s->settings, "player.timing-source", "sample");
    fluid_settings_setnum(s->settings, "synth.sample-rate", RenderSampleRate);
    fluid_settings_setint(s->settings, "audio.period-size", RenderBlockFrames);
    fluid_settings_setstr(s->settings, "audio.file.name", output_.RenderFile.c_str());
    fluid_settings_setstr(s->settings, "audio.file.type", "raw");
    fluid_settings_setstr(s->settings, "audio.file.format", "float");
    fluid_settings_setstr(s->settings, "audio.file.endian", "little");
  } else if (!output_.AudioDriver.empty()) {
    fluid_settings_setstr(s->settings, "audio.driver", output_.AudioDriver.c_str());
  }
  s->synth = new_fluid_synth(s->settings);
  if (!s->synth) return;
  const std::string font = output_.SoundFont.empty() ? DefaultSoundFont(s->settings) : output_.SoundFont;
  if (fluid_synth_sfload(s->synth, font.c_str(), 1) == FLUID_FAILED) return;
  if (rendering)
    s->renderer = new_fluid_file_renderer(s->synth);
  else
    s->driver = new_fluid_audio_driver(s->settings, s->synth);
  if (!s->renderer && !s->driver) return;
  s->player = new_fluid_player(s->synth);
  if (!s->player || fluid_player_add_mem(s->player, tune.Begin(), tune.Size) != FLUID_OK) return;
  synth_ = std::move(s);
}

void MusicDevice::PlayFromStart() {
  std::lock_guard lock(mutex_);
  if (!synth_) return;
  // Stopping first makes the seek land on a still player, which plays on from tick 0;
  // after the tune has ended, play loads it afresh.
  fluid_player_stop(synth_->player);
  fluid_player_seek(synth_->player, 0);
  fluid_player_play(synth_->player);
}

void MusicDevice::Pause() {
  std::lock_guard lock(mutex_);
  // The player's stop silences the sounding notes and keeps its place.
  if (synth_) fluid_player_stop(synth_->player);
}

void MusicDevice::Close() {
  std::lock_guard lock(mutex_);
  synth_.reset();
}

bool MusicDevice::IsOpen() const {
  std::lock_guard lock(mutex_);
  return synth_ != nullptr;
}

bool MusicDevice::RenderBlock() {
  std::lock_guard lock(mutex_);
  if (!synth_ || !synth_->renderer) return false;
  return fluid_file_renderer_process_block(synth_->renderer) == FLUID_OK;
}

}  // namespace platform
