/*
 * Checks the WAV parser against headers built by hand, and the play calls against both junk and
 * the program's own sounds. MakeWav fills in the header fields it is given, right or wrong, and
 * ParseWav has to accept or refuse the result. The play test relies on the call count and the
 * remembered bytes, so it needs no sound device.
 */
#include "platform/sound.h"

#include <cstring>
#include <gtest/gtest.h>

#include "platform/resources.h"

namespace Sound = platform::Sound;

namespace {

// A canonical 44-byte-header WAV with `dataBytes` of silence after a data chunk
// that claims `declaredData`.
std::vector<uint8_t> MakeWav(uint16_t formatTag, uint16_t channels, uint16_t bits, uint32_t rate,
                             uint32_t dataBytes, uint32_t declaredData) {
  std::vector<uint8_t> w;
  // RIFF numbers are little-endian; shifting writes the low byte first whatever the host's byte
  // order.
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { w.push_back(uint8_t(v)); w.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w.push_back(uint8_t(t[i])); };
  // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36 plus the data.
  tag("RIFF"); put32(36 + declaredData); tag("WAVE");
  tag("fmt "); put32(16); put16(formatTag); put16(channels); put32(rate);
  put32(rate * channels * bits / 8); put16(uint16_t(channels * bits / 8)); put16(bits);
  tag("data"); put32(declaredData);
  w.resize(w.size() + dataBytes, 0);
  return w;
}

TEST(Sound, OwnSoundsAreShortPcm) {
  for (const char* name : {"Normal", "CRITICAL", "EXCLAMATION", "INFORMATION"}) {
    const std::vector<uint8_t> wav = platform::Resources::Load("SOUND", name);
    ASSERT_FALSE(wav.empty()) << name;
    const auto pcm = Sound::ParseWav(wav);
    ASSERT_TRUE(pcm) << name;
    EXPECT_EQ(pcm->Channels, 1);
    EXPECT_EQ(pcm->BitsPerSample, 16);
    EXPECT_EQ(pcm->SampleRate, 22050);
    EXPECT_LE(pcm->DataOffset + pcm->DataSize, wav.size());
    EXPECT_GT(pcm->DataSize, 1000u);
  }
}

TEST(Sound, HeadersAreCheckedAgainstTheBytes) {
  // A data chunk longer than the file is cut to the whole frames that are there.
  auto cut = Sound::ParseWav(MakeWav(1, 2, 16, 8000, 103, 100000));
  // A frame is 2 channels of 2 bytes. 103 bytes hold 25 whole frames, so 100 bytes count and 3 are
  // dropped.
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->DataSize, 100u);
  EXPECT_EQ(cut->DataOffset, 44u);

  std::vector<uint8_t> headerOnly = MakeWav(1, 1, 16, 8000, 0, 0);
  // 36 bytes are the 12 of the RIFF header and the 24 of the format chunk, so the data chunk is
  // gone.
  headerOnly.resize(36);
  std::vector<uint8_t> dataFirst = MakeWav(1, 1, 8, 8000, 10, 10);
  // Offset 12 holds the "fmt " tag; renamed, the chunk is unknown and the data chunk comes with no
  // format.
  std::memcpy(dataFirst.data() + 12, "junk", 4);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> bad = {
      {"empty", {}},
      {"riff only", {'R', 'I', 'F', 'F'}},
      {"no data chunk", headerOnly},
      {"float samples", MakeWav(3, 1, 16, 8000, 10, 10)},
      {"24-bit", MakeWav(1, 1, 24, 8000, 12, 12)},
      {"three channels", MakeWav(1, 3, 16, 8000, 12, 12)},
      {"zero rate", MakeWav(1, 1, 16, 0, 10, 10)},
      {"no samples", MakeWav(1, 1, 16, 8000, 0, 0)},
      {"half a frame", MakeWav(1, 2, 16, 8000, 3, 3)},
      {"format chunk missing", dataFirst},
  };
  for (const Case& c : bad) EXPECT_FALSE(Sound::ParseWav(c.bytes)) << c.what;

  std::vector<uint8_t> hugeFmt = MakeWav(1, 1, 16, 8000, 10, 10);
  // Bytes 16 to 19 are the format chunk's size. At 0xFFFFFFFF, adding it to an offset in 32 bits
  // would wrap around.
  hugeFmt[16] = hugeFmt[17] = hugeFmt[18] = hugeFmt[19] = 0xFF;
  EXPECT_FALSE(Sound::ParseWav(hugeFmt));
}

TEST(Sound, EveryCallIsCountedAndBadDataIsHarmless) {
  // The count runs on across tests, so only the difference is checked.
  const int before = Sound::PlayCount();
  const std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
  EXPECT_FALSE(Sound::PlayWav(junk));
  EXPECT_EQ(Sound::LastPlayed(), junk);
  EXPECT_FALSE(Sound::PlayWav({}));
  // A good sound may or may not reach a device; either way it returns and replaces the last.
  const std::vector<uint8_t> good = platform::Resources::Load("SOUND", "Normal");
  Sound::PlayWav(good);
  Sound::PlayWav(good);
  Sound::Stop();
  Sound::Stop();
  // Two refused calls and two good ones make 4; Stop adds nothing.
  EXPECT_EQ(Sound::PlayCount(), before + 4);
  EXPECT_EQ(Sound::LastPlayed(), good);
}

}  // namespace
