#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Plays a WAV file held in memory, asynchronously. A new sound replaces the one that is
// playing. Silently nothing where no audio device exists or the data cannot be played.
namespace Sound {

bool PlayWav(const std::vector<uint8_t>& wav);
void Stop();

// The PCM layout of a WAV file: 8- or 16-bit PCM, one or two channels. Absent when the
// header is missing, damaged or describes anything else.
struct WavPcm {
  int32_t SampleRate = 0;
  int32_t Channels = 0;
  int32_t BitsPerSample = 0;
  size_t DataOffset = 0;  // the samples, within the file's bytes
  size_t DataSize = 0;    // whole frames only, clipped to the file
};
std::optional<WavPcm> ParseWav(const std::vector<uint8_t>& wav);

// For tests: every call of PlayWav is counted, whether or not a device played it.
int PlayCount();
const std::vector<uint8_t>& LastPlayed();

}  // namespace Sound
}  // namespace platform
