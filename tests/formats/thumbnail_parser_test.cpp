/*
 * Builds small thumbnail databases in memory and checks how ThumbNailParser counts, extracts and
 * loads the JPEG streams in them. Database pads the signature to 512 bytes and appends each stream
 * behind a 4-byte length, and Split puts foreign bytes into the middle of a stream. The result is
 * written to disk for the calls that take a path, while counting and extraction also run directly
 * on the buffer. Counting is less strict than loading, so a stream may be counted and still not
 * load.
 */
#include <gtest/gtest.h>

#include <random>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/thumbnail_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

const Bytes kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// A database: the signature, a sector of zeros, then each stream behind its stored
// length (the JPEG's own length unless `length` says otherwise) and 100 bytes of zeros.
struct Stream {
  Bytes Data;
  // A negative value stands for the size of Data. The type has 64 bits so that a stored length of
  // 0xFFFFFFFF stays apart from -1.
  int64_t Length = -1;
};
Bytes Database(const std::vector<Stream>& streams, size_t trailing = 100) {
  Bytes db = kSignature;
  db.resize(512, 0);
  for (const Stream& s : streams) {
    const uint32_t n = uint32_t(s.Length < 0 ? s.Data.size() : size_t(s.Length));
    for (int i = 0; i < 4; ++i) db.push_back(uint8_t(n >> (8 * i)));
    db.insert(db.end(), s.Data.begin(), s.Data.end());
    db.resize(db.size() + trailing, 0);
  }
  return db;
}

// The stream with `gap` foreign bytes put in at offset `at`; its stored length stays.
Stream Split(const Bytes& jpeg, size_t at, size_t gap) {
  Stream s;
  s.Data.assign(jpeg.begin(), jpeg.begin() + long(at));
  s.Data.resize(s.Data.size() + gap, 0x11);
  s.Data.insert(s.Data.end(), jpeg.begin() + long(at), jpeg.end());
  // Stores the length without the gap, so the reader cannot just take that many bytes in one piece
  // but has to find where the stream goes on.
  s.Length = int64_t(jpeg.size());
  return s;
}

std::string Write(const std::string& name, const Bytes& b) { return WriteTemp(b, name); }

const Bytes& Thumb() {
  static const Bytes b = ReadBytes(Fixture("thumbs/thumb96.jpg"));
  return b;
}
const Bytes& ThumbPixels() {
  static const Bytes b = ReadBytes(Fixture("thumbs/thumb96.jpg.rgba"));
  return b;
}

}  // namespace

TEST(ThumbNailParser, ThreeStreamsCountAndLoadInFileOrder) {
  const std::vector<std::pair<const char*, int32_t>> files = {
      {"thumbs/thumb96.jpg", 96}, {"jpg/rgb.jpg", 21}, {"jpg/grey.jpg", 21}};
  std::vector<Stream> streams;
  for (const auto& f : files) streams.push_back({ReadBytes(Fixture(f.first))});
  const std::string path = Write("three.db", Database(streams));
  ThumbNailParser parser;
  EXPECT_TRUE(parser.IsThumbNail(path));
  EXPECT_EQ(parser.GetFrameCount(path), 3);
  for (int32_t i = 0; i < 3; ++i) {
    CImage img;
    ASSERT_TRUE(parser.LoadPictureFromFile(path, img, i)) << i;
    EXPECT_EQ(img.Width(), files[size_t(i)].second);
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(std::string(files[size_t(i)].first) + ".rgba")), false), 0);
    // No writer stands behind the database, so a save cannot go over it.
    EXPECT_EQ(img.RawImageFormat(), ImageFormatThumbNail);
    EXPECT_EQ(img.FileName(), path);
    EXPECT_FLOAT_EQ(img.Resolution(), 72.0f);
  }
  EXPECT_EQ(CImage().RawImageFormat(), 0);
  CImage none;
  // An index outside 0 to 2 is refused; it is not moved to the nearest stream.
  EXPECT_FALSE(parser.LoadPictureFromFile(path, none, 3));
  EXPECT_FALSE(parser.LoadPictureFromFile(path, none, -1));
  // Through the load dispatch, which reaches the database reader last.
  int32_t index = 1;
  CImage viaDispatch;
  ASSERT_TRUE(viaDispatch.LoadPictureFromFile(path, index));
  EXPECT_EQ(viaDispatch.Width(), 21);
}

TEST(ThumbNailParser, SplitStreamIsJoinedAgain) {
  struct Case {
    size_t gap;
    bool loads;
  } cases[] = {{1024, true}, {512, true}, {38400, true}, {38912, false}};
  // The gaps are whole multiples of 512. 75 * 512 = 38400 is still bridged and 76 * 512 = 38912 is
  // not, which pins how far apart two pieces may lie.
  for (const Case& c : cases) {
    const std::string path = Write("split.db", Database({Split(Thumb(), 116, c.gap)}));
    CImage img;
    ASSERT_EQ(ThumbNailParser().LoadPictureFromFile(path, img, 0), c.loads) << c.gap;
    if (c.loads) {
      EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ThumbPixels(), false), 0) << c.gap;
    }
  }
  // A cut inside the header's first compared block: nothing to compare against, no load.
  const std::string early = Write("early.db", Database({Split(Thumb(), 20, 1024)}));
  CImage img;
  EXPECT_FALSE(ThumbNailParser().LoadPictureFromFile(early, img, 0));
}

TEST(ThumbNailParser, StreamEndingAtTheFileEndIsNotWhole) {
  // With nothing after it the stream is counted but not loaded; a single byte behind it is enough
  // for the load.
  const std::string path = Write("end.db", Database({{Thumb()}}, 0));
  ThumbNailParser parser;
  EXPECT_EQ(parser.GetFrameCount(path), 1);
  CImage img;
  EXPECT_FALSE(parser.LoadPictureFromFile(path, img, 0));
  const std::string one = Write("one.db", Database({{Thumb()}}, 1));
  EXPECT_TRUE(parser.LoadPictureFromFile(one, img, 0));
}

TEST(ThumbNailParser, ImpossibleLengthsAreNoStreams) {
  ThumbNailParser parser;
  // 0, 1 and 3 are too short for any picture, and the last two would be negative as signed 32-bit
  // numbers.
  for (int64_t length : {int64_t(0), int64_t(1), int64_t(3), int64_t(0xFFFFFFFF), int64_t(0x80000000)}) {
    const std::string path = Write("bad.db", Database({{Thumb(), length}}));
    EXPECT_EQ(parser.GetFrameCount(path), 0) << length;
    CImage img;
    EXPECT_FALSE(parser.LoadPictureFromFile(path, img, 0)) << length;
  }
  // A start marker in the first bytes has no length in front of it.
  EXPECT_EQ(ThumbNailParser::CountStreams(Thumb().data(), Thumb().size()), 0);
}

TEST(ThumbNailParser, OtherCompoundFilesAreRecognisedButDoNotLoad) {
  // The signature is enough for recognition; the spaces behind it hold no stream, so the count is
  // 0 and both ways of loading fail.
  Bytes doc = kSignature;
  doc.resize(4096, 0x20);
  const std::string path = Write("doc.db", doc);
  ThumbNailParser parser;
  EXPECT_TRUE(parser.IsThumbNail(path));
  EXPECT_EQ(parser.GetFrameCount(path), 0);
  CImage img;
  EXPECT_FALSE(parser.LoadPictureFromFile(path, img, 0));
  EXPECT_FALSE(img.LoadPictureFromFile(path));
  EXPECT_FALSE(parser.IsThumbNail(Fixture("jpg/rgb.jpg")));
  EXPECT_FALSE(parser.IsThumbNail(Write("short.db", Bytes(kSignature.begin(), kSignature.begin() + 7))));
}

TEST(ThumbNailParser, HexTextBecomesBytes) {
  EXPECT_EQ(ThumbNailParser::HexToBytes("0aFF10"), (Bytes{0x0A, 0xFF, 0x10}));
  // A last digit without a partner is dropped.
  EXPECT_EQ(ThumbNailParser::HexToBytes("ABC"), (Bytes{0xAB}));
  const ThumbNailParser parser;
  const Bytes& ref = parser.Reference();
  ASSERT_EQ(ref.size(), 516u);
  EXPECT_EQ(ref[0], 0xFF);
  EXPECT_EQ(ref[515], 0x55);
}

TEST(ThumbNailParser, PreviewShowsTheAskedFrame) {
  const std::string path = Write("preview.db", Database({{Thumb()}, {ReadBytes(Fixture("jpg/rgb.jpg"))}}));
  int32_t w = 0, h = 0, bits = 0;
  // Frame 1 is the second stream, the colour JPEG, and its size is reported without a drawing
  // surface.
  ASSERT_TRUE(ThumbNailParser().GetImageThumbAndInfo(path, nullptr, w, h, bits, 1));
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(bits, 24);
}

TEST(ThumbMutation, DatabaseReaderSurvivesDamagedFiles) {
  const Bytes good = Database({{Thumb()}, Split(Thumb(), 116, 1024), {ReadBytes(Fixture("jpg/rgb.jpg"))}});
  // The fixed seed repeats the same damage in each run, so a failing round can be reproduced.
  std::mt19937 rnd(21);
  const std::string folder = TempPath("");
  ThumbNailParser parser;
  for (int n = 0; n < 1500; ++n) {
    Bytes b = good;
    switch (rnd() % 3) {
      // All three kinds of damage leave the first 8 bytes alone, so the file keeps its signature
      // and the code behind the recognition is reached. The shortest cut leaves just these 8
      // bytes.
      case 0: b.resize(8 + rnd() % (good.size() - 8)); break;
      case 1:
        for (int k = 1 + int(rnd() % 6); k > 0; --k) b[8 + rnd() % (b.size() - 8)] ^= uint8_t(1u << (rnd() % 8));
        break;
      default: {
        const uint32_t v[] = {0, 3, 4, 0x7FFFFFFF, 0xFFFFFFFFu, 600, 38400};
        // Subtracting 12 leaves room for the four bytes: the last possible offset is the size less
        // 5.
        PutU32(b, 8 + rnd() % (b.size() - 12), v[rnd() % 7]);
      }
    }
    const int32_t count = ThumbNailParser::CountStreams(b.data(), b.size());
    ASSERT_LE(count, 4);
    const int32_t index = int32_t(rnd() % 4);
    const Bytes stream = parser.ExtractStream(b.data(), b.size(), index);
    ASSERT_LE(stream.size(), b.size());
    // Each eighth round also goes through a file, 188 of the 1500. A refusal is fine there, but
    // success must leave a picture.
    if (n % 8 == 0) {
      const std::string path = folder + "tm" + std::to_string(n);
      WriteBytes(path, b);
      CImage img;
      if (parser.LoadPictureFromFile(path, img, index)) {
        ASSERT_NE(img.Handle(), 0u);
      }
      std::remove(path.c_str());
    }
  }
}
