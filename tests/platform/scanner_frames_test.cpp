/*
 * Drives the scan code at two levels without a real scanner. The first tests feed frame parameters
 * and bytes to BeginFrame and AppendFrameBytes, which gather them in a ScanPicture, and then
 * compare the bitmap from PackDib or check the reported fault. The transfer test hands RunTransfer
 * a scripted device that serves the same kind of frames and logs its calls, so that the outcome,
 * the order of calls and the closing cancel are checked together. A byte cap is passed in at both
 * levels and bounds what a picture may hold.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/scanner_frames.h"
#include "platform/scanner_transfer.h"

namespace {

using namespace platform::scan;

// Assembled byte by byte, so the little-endian value comes out the same on any host and the offset
// needs no alignment. The caller must leave four bytes from there on.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Copying the values as they lie in memory gives host order: on a little-endian machine 0x12AB
// becomes the bytes AB 12.
std::vector<uint8_t> Host16(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> bytes(values.size() * 2);
  std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

// The cases write Params as format, last-frame flag, bytes a line, pixels a line, lines (-1 when
// unknown) and bits a sample.
struct Frame {
  FrameParameters Params;
  std::vector<uint8_t> Bytes;
};

// Runs the frames in order through one picture. The checks are EXPECTs because a gtest ASSERT
// can't be used in a function that returns a value, so packing goes on even after a refused frame.
std::vector<uint8_t> Pack(const std::vector<Frame>& frames, int64_t cap = 1 << 20) {
  ScanPicture picture;
  for (const Frame& f : frames) {
    EXPECT_EQ(BeginFrame(picture, f.Params, cap), FrameFault::None);
    EXPECT_EQ(AppendFrameBytes(picture, f.Bytes.data(), f.Bytes.size(), cap), FrameFault::None);
  }
  return PackDib(picture);
}

TEST(ScannerFrames, PackedBitmapOfEveryFrameKind) {
  const auto Red = FrameFormat::Red;
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    int bits;
    int32_t width, height;
    std::vector<uint32_t> palette;  // the first entries and, for 256, the last
    std::vector<uint8_t> firstRow;  // the row as stored, padding included
  };
  // Colour samples arrive red first and are stored blue first. In the 1-bit colour case 0xBC is
  // 101 111 00 in bits: two pixels of three samples, then two unused bits. In the 1-bit grey case
  // ten pixels take all of 0xA5 and the top two bits of 0xFF, which leaves 0xC0.
  const Case cases[] = {
      // Three pixels a line in four bytes: the device's own padding is dropped.
      {"grey 8", {{{FrameFormat::Gray, true, 4, 3, 2, 8}, {10, 20, 30, 99, 40, 50, 60, 99}}}, 8, 3, 2,
       {0xFF000000, 0xFF010101}, {10, 20, 30, 0}},
      // Set bits are black; the bits past the tenth pixel are cleared.
      {"grey 1", {{{FrameFormat::Gray, true, 2, 10, 1, 1}, {0xA5, 0xFF}}}, 1, 10, 1, {0xFFFFFFFF, 0xFF000000},
       {0xA5, 0xC0, 0, 0}},
      // 16-bit samples in host order keep their top byte.
      {"grey 16", {{{FrameFormat::Gray, true, 4, 2, 1, 16}, Host16({0x12AB, 0xFF01})}}, 8, 2, 1, {}, {0x12, 0xFF, 0, 0}},
      {"colour 8", {{{FrameFormat::Rgb, true, 6, 2, 1, 8}, {1, 2, 3, 4, 5, 6}}}, 24, 2, 1, {}, {3, 2, 1, 6, 5, 4, 0, 0}},
      {"colour 16", {{{FrameFormat::Rgb, true, 6, 1, 1, 16}, Host16({0x0100, 0x0280, 0xFFFF})}}, 24, 1, 1, {},
       {0xFF, 0x02, 0x01, 0}},
      // Red on, green off, blue on; then all on.
      {"colour 1", {{{FrameFormat::Rgb, true, 1, 2, 1, 1}, {0xBC}}}, 24, 2, 1, {}, {255, 0, 255, 255, 255, 255, 0, 0}},
      {"three passes",
       {{{Red, false, 2, 2, 1, 8}, {10, 11}},
        {{FrameFormat::Green, false, 2, 2, 1, 8}, {20, 21}},
        {{FrameFormat::Blue, true, 2, 2, 1, 8}, {30, 31}}},
       24, 2, 1, {}, {30, 20, 10, 31, 21, 11, 0, 0}},
      // The height is known at the end; the half line the scan ended with is left out.
      {"hand scanner", {{{FrameFormat::Gray, true, 2, 2, -1, 8}, {1, 2, 3, 4, 5}}}, 8, 2, 2, {}, {1, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> dib = Pack(c.frames);
    ASSERT_GE(dib.size(), 40u);
    const int32_t colours = c.bits == 1 ? 2 : c.bits == 8 ? 256 : 0;
    // Rows are padded to whole 32-bit words: ten 1-bit pixels take (10 + 31) / 32 = 1 word, 4
    // bytes, and two 24-bit pixels take (48 + 31) / 32 = 2 words, 8 bytes.
    const size_t stride = ((size_t(c.width) * c.bits + 31) / 32) * 4;
    EXPECT_EQ(U32(dib, 0), 40u);
    EXPECT_EQ(int32_t(U32(dib, 4)), c.width);
    // A negative height marks a top-down bitmap, so the first stored row is the top line of the
    // scan.
    EXPECT_EQ(int32_t(U32(dib, 8)), -c.height);
    EXPECT_EQ(dib[12] | dib[13] << 8, 1);
    EXPECT_EQ(dib[14] | dib[15] << 8, c.bits);
    EXPECT_EQ(U32(dib, 16), 0u);  // uncompressed
    EXPECT_EQ(U32(dib, 32), uint32_t(colours));
    EXPECT_EQ(dib.size(), 40 + 4 * size_t(colours) + stride * size_t(c.height));
    for (size_t i = 0; i < c.palette.size(); ++i) EXPECT_EQ(U32(dib, 40 + 4 * i), c.palette[i]) << i;
    if (colours == 256) {
      EXPECT_EQ(U32(dib, 40 + 4 * 255), 0xFFFFFFFFu);
    }
    // The pixels follow the header and palette: at 48 for 1 bit, 1064 for 8 bits and 40 for 24
    // bits.
    const size_t rows = 40 + 4 * size_t(colours);
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + rows, dib.begin() + rows + stride), c.firstRow);
  }
}

TEST(ScannerFrames, RefusesBadLayoutsBeforeAllocating) {
  const int64_t cap = 1000;
  struct Case {
    const char* name;
    std::vector<FrameParameters> frames;
    FrameFault fault;  // of the last frame
  };
  // The sizes sit just past a limit. Ten colour pixels need 30 bytes, not 29; ten 16-bit greys
  // need 20, not 19; nine 1-bit pixels need two bytes. Eleven lines of 100 bytes make 1100 against
  // the cap of 1000, and of three passes of 400 bytes the first two make 800 and the third would
  // make 1200.
  const Case cases[] = {
      {"depth 4", {{FrameFormat::Gray, true, 4, 8, 1, 4}}, FrameFault::BadParameters},
      {"no width", {{FrameFormat::Gray, true, 4, 0, 1, 8}}, FrameFault::BadParameters},
      {"no lines", {{FrameFormat::Gray, true, 4, 4, 0, 8}}, FrameFault::BadParameters},
      {"negative lines", {{FrameFormat::Gray, true, 4, 4, -5, 8}}, FrameFault::BadParameters},
      {"short colour line", {{FrameFormat::Rgb, true, 29, 10, 1, 8}}, FrameFault::ShortLine},
      {"short 16-bit line", {{FrameFormat::Gray, true, 19, 10, 1, 16}}, FrameFault::ShortLine},
      {"short 1-bit line", {{FrameFormat::Gray, true, 1, 9, 1, 1}}, FrameFault::ShortLine},
      {"huge known height", {{FrameFormat::Gray, true, 100, 100, 11, 8}}, FrameFault::TooLarge},
      {"huge line", {{FrameFormat::Gray, true, 2000000000, 100, -1, 8}}, FrameFault::TooLarge},
      {"three passes beyond the cap",
       {{FrameFormat::Red, false, 100, 100, 4, 8}, {FrameFormat::Green, false, 100, 100, 4, 8},
        {FrameFormat::Blue, true, 100, 100, 4, 8}},
       FrameFault::TooLarge},
      {"second grey frame", {{FrameFormat::Gray, false, 4, 4, 1, 8}, {FrameFormat::Gray, true, 4, 4, 1, 8}},
       FrameFault::FrameOrder},
      {"red twice", {{FrameFormat::Red, false, 4, 4, 1, 8}, {FrameFormat::Red, true, 4, 4, 1, 8}},
       FrameFault::FrameOrder},
      {"green of another size", {{FrameFormat::Red, false, 4, 4, 1, 8}, {FrameFormat::Green, true, 8, 8, 1, 8}},
       FrameFault::FrameOrder},
      {"colour after grey", {{FrameFormat::Gray, false, 4, 4, 1, 8}, {FrameFormat::Blue, true, 4, 4, 1, 8}},
       FrameFault::FrameOrder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanPicture picture;
    // The frames before the last one must be accepted, or the fault checked below would not belong
    // to the last frame.
    for (size_t i = 0; i + 1 < c.frames.size(); ++i) ASSERT_EQ(BeginFrame(picture, c.frames[i], cap), FrameFault::None);
    EXPECT_EQ(BeginFrame(picture, c.frames.back(), cap), c.fault);
    // Capacity is checked rather than size, because a reservation made before the refusal would
    // show only there.
    for (const auto& plane : picture.Planes) EXPECT_LE(plane.capacity(), size_t(cap));
  }

  // An unknown height grows only up to the cap, and never reserves past it.
  ScanPicture hand;
  ASSERT_EQ(BeginFrame(hand, {FrameFormat::Gray, true, 100, 100, -1, 8}, cap), FrameFault::None);
  const std::vector<uint8_t> chunk(300, 7);
  // Three chunks make 900 bytes, which fit; the fourth would make 1200.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(AppendFrameBytes(hand, chunk.data(), chunk.size(), cap), FrameFault::None);
  EXPECT_EQ(AppendFrameBytes(hand, chunk.data(), chunk.size(), cap), FrameFault::TooLarge);
  EXPECT_LE(hand.Planes[0].capacity(), size_t(cap));
  // Nine lines of 100 bytes: the refused chunk has not been used to fill the picture up to a tenth
  // line.
  EXPECT_EQ(CompleteLines(hand), 9);

  // Bytes past a known height are dropped; a three-pass scan without blue packs nothing.
  ScanPicture known;
  ASSERT_EQ(BeginFrame(known, {FrameFormat::Red, false, 2, 2, 1, 8}, cap), FrameFault::None);
  // The surplus is no fault: one line of two bytes is kept out of the 300 and the call still
  // answers None.
  ASSERT_EQ(AppendFrameBytes(known, chunk.data(), chunk.size(), cap), FrameFault::None);
  EXPECT_EQ(known.Planes[0].size(), 2u);
  ASSERT_EQ(BeginFrame(known, {FrameFormat::Green, false, 2, 2, 1, 8}, cap), FrameFault::None);
  EXPECT_FALSE(PictureComplete(known));
  EXPECT_TRUE(PackDib(known).empty());
}

// A device that plays a script of frames and records what it was asked.
class ScriptedDevice : public FrameSource {
 public:
  std::vector<Frame> frames;
  // The number is a zero-based read index over the whole scan; -1 matches no read, so the device
  // doesn't fail.
  int32_t failAfterChunks = -1;  // the read that answers with failStatus instead
  DeviceStatus failStatus = DeviceStatus::IoError;
  bool endless = false;                   // a hand scanner that never stops
  TransferProgress* cancelOnRead = nullptr;  // asks for a cancel on the second read
  bool endOnCancel = false;                  // and that read ends the frame early
  // One letter for each Start (S), Read (R) and Cancel (C), in order; Parameters leaves no mark.
  std::string calls;

  DeviceStatus Start() override {
    calls += "S";
    // The index starts at -1, so with one frame the first Start moves to 0 and a second finds no
    // documents. Parameters and Read index the frames with it and need a successful Start before
    // them.
    if (frame_ + 1 >= int32_t(frames.size())) return DeviceStatus::NoDocuments;
    ++frame_;
    // Only the byte position starts afresh; the read count runs on across frames.
    at_ = 0;
    return DeviceStatus::Good;
  }
  DeviceStatus Parameters(FrameParameters& p) override {
    p = frames[size_t(frame_)].Params;
    return DeviceStatus::Good;
  }
  DeviceStatus Read(uint8_t* buffer, int32_t capacity, int32_t& length) override {
    calls += "R";
    ++reads_;
    // Without endOnCancel this read still goes on to deliver its data, so the transfer has to
    // notice the request by itself.
    if (cancelOnRead && reads_ == 2) {
      cancelOnRead->CancelRequested = true;
      // This looks like a normal end of frame, yet the expected outcome is Cancelled: the request
      // has to win over a frame that seems finished.
      if (endOnCancel) return DeviceStatus::EndOfFrame;
    }
    if (reads_ - 1 == failAfterChunks) return failStatus;
    const std::vector<uint8_t>& bytes = frames[size_t(frame_)].Bytes;
    if (endless) {
      // With the cap of 1000, fifteen reads of 64 bytes make 960 and the sixteenth would make
      // 1024, hence sixteen reads in the expected calls.
      length = std::min<int32_t>(capacity, 64);
      std::memset(buffer, 0x55, size_t(length));
      return DeviceStatus::Good;
    }
    if (at_ >= bytes.size()) return DeviceStatus::EndOfFrame;
    // At most three bytes a read, so chunks don't follow line ends. The four grey bytes come as 3
    // and 1, and a third read reports the end: SRRRC.
    length = std::min<int32_t>(capacity, std::min<int32_t>(int32_t(bytes.size() - at_), 3));
    std::memcpy(buffer, bytes.data() + at_, size_t(length));
    at_ += size_t(length);
    return DeviceStatus::Good;
  }
  void Cancel() override { calls += "C"; }

 private:
  int32_t frame_ = -1;
  size_t at_ = 0;
  int32_t reads_ = 0;
};

// The expected calls end in one C whatever the outcome, even when the first Start fails.
TEST(ScannerTransfer, EndsEveryScanWithACancel) {
  const Frame grey{{FrameFormat::Gray, true, 2, 2, 2, 8}, {1, 2, 3, 4}};
  const std::vector<Frame> threePass = {{{FrameFormat::Red, false, 2, 2, 1, 8}, {1, 2}},
                                        {{FrameFormat::Green, false, 2, 2, 1, 8}, {3, 4}},
                                        {{FrameFormat::Blue, true, 2, 2, 1, 8}, {5, 6}}};
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    int32_t failAfter;
    DeviceStatus failStatus;
    bool endless;
    int cancel;  // 1: the user cancels during a read, 2: and the device ends the frame
    TransferOutcome outcome;
    DeviceStatus status;
    FrameFault fault;
    const char* calls;
  };
  // The call strings also show when a fault is found. The short line needs 6 bytes and has 5, so
  // it is refused before a read. A green frame marked as last is read to its end before the absent
  // blue counts as a fault, and two bytes of a four-byte line give no complete line, so NoData.
  const Case cases[] = {
      {"one frame", {grey}, -1, DeviceStatus::Good, false, 0, TransferOutcome::Done, DeviceStatus::Good,
       FrameFault::None, "SRRRC"},
      {"three passes", threePass, -1, DeviceStatus::Good, false, 0, TransferOutcome::Done, DeviceStatus::Good,
       FrameFault::None, "SRRSRRSRRC"},
      {"device gone mid-frame", {grey}, 1, DeviceStatus::IoError, false, 0, TransferOutcome::DeviceFailed,
       DeviceStatus::IoError, FrameFault::None, "SRRC"},
      {"paper jam", {grey}, 0, DeviceStatus::Jammed, false, 0, TransferOutcome::DeviceFailed,
       DeviceStatus::Jammed, FrameFault::None, "SRC"},
      {"cancelled by the device", {grey}, 1, DeviceStatus::Cancelled, false, 0, TransferOutcome::Cancelled,
       DeviceStatus::Cancelled, FrameFault::None, "SRRC"},
      {"cancelled by the user", {grey}, -1, DeviceStatus::Good, false, 1, TransferOutcome::Cancelled,
       DeviceStatus::Cancelled, FrameFault::None, "SRRC"},
      {"cancel cuts the frame short", {grey}, -1, DeviceStatus::Good, false, 2, TransferOutcome::Cancelled,
       DeviceStatus::Cancelled, FrameFault::None, "SRRC"},
      {"endless hand scanner", {{{FrameFormat::Gray, true, 64, 64, -1, 8}, {}}}, -1, DeviceStatus::Good, true, 0,
       TransferOutcome::TooLarge, DeviceStatus::Good, FrameFault::TooLarge, "SRRRRRRRRRRRRRRRRC"},
      {"short line", {{{FrameFormat::Rgb, true, 5, 2, 1, 8}, {}}}, -1, DeviceStatus::Good, false, 0,
       TransferOutcome::BadData, DeviceStatus::Good, FrameFault::ShortLine, "SC"},
      {"last frame too early", {threePass[0], {{FrameFormat::Green, true, 2, 2, 1, 8}, {3, 4}}}, -1,
       DeviceStatus::Good, false, 0, TransferOutcome::BadData, DeviceStatus::Good, FrameFault::FrameOrder,
       "SRRSRRC"},
      {"no frames left", {}, -1, DeviceStatus::Good, false, 0, TransferOutcome::DeviceFailed,
       DeviceStatus::NoDocuments, FrameFault::None, "SC"},
      {"frame without a line", {{{FrameFormat::Gray, true, 4, 4, -1, 8}, {1, 2}}}, -1, DeviceStatus::Good, false,
       0, TransferOutcome::BadData, DeviceStatus::Good, FrameFault::NoData, "SRRC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    TransferProgress progress;
    device.frames = c.frames;
    device.failAfterChunks = c.failAfter;
    device.failStatus = c.failStatus;
    device.endless = c.endless;
    // The device sets the flag on the same progress object that RunTransfer is given, as a user's
    // cancel during a read would.
    if (c.cancel) device.cancelOnRead = &progress;
    device.endOnCancel = c.cancel == 2;
    const TransferResult r = RunTransfer(device, 1000, progress);
    EXPECT_EQ(r.Outcome, c.outcome);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(r.Fault, c.fault);
    EXPECT_EQ(device.calls, c.calls);
    // A bitmap comes back only from a finished scan; partial data is not handed out.
    EXPECT_EQ(r.Dib.empty(), c.outcome != TransferOutcome::Done);
  }
}

}  // namespace
