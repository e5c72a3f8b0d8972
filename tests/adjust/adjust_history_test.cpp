// Each adjustment is one step of a document's history, and its undo brings back every
// byte of the pixels and the palette, in every pixel format.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adjust_test_helpers.h"
#include "history/undo_history.h"

namespace {

using namespace adjust_test;

// Runs each listed adjustment on a small document and checks that it leaves one history step which
// Undo reverses completely. Document is both the fixture and the history's host: it owns image,
// selection and history, and collects the time read-outs in Times. Its constructor fills the image
// and sets the selection before the history starts listening, so the preparation adds no step. The
// tests then change the image directly, and the history learns of it by listening.
struct Document : IHistoryHost {
  CImagePtr Img = CImage::New();
  CSelectionPtr Sel = std::make_shared<CSelection>();
  std::unique_ptr<UndoHistory> History;
  std::vector<std::string> Times;

  explicit Document(int32_t format) {
    // Bytes wrap at 256 and differ between channels: pixel (0, 0) holds 0, 71, 142 and, in 32-bit
    // images, alpha 213, while x = 20 in the first row starts at 260 - 256 = 4.
    EXPECT_TRUE(Make(*Img, format, 40, 12, [](int32_t x, int32_t y, int32_t i) { return uint8_t(x * 13 + y * 29 + i * 71); }));
    Img->SetPalette(TestPalette(format == PixelFormat1bppIndexed ? 2 : 200));
    EXPECT_TRUE(Sel->CreateNewSelection(40, 12));
    // A feathered band: full in the middle, 128 and 40 at its edges.
    for (int32_t y = 2; y < 10; ++y)
      for (int32_t x = 3; x < 37; ++x) Sel->Pointer()[y * Sel->Stride() + x] = y < 4 ? 128 : y > 7 ? 40 : 255;
    Sel->SetUseDefaultSetting(false);
    Sel->UpdateSelectionRegion();
    Img->SetSelection(Sel.get());
    History = std::make_unique<UndoHistory>(*this, 10, 0);
    // A constant clock keeps the read-outs independent of how long an operation takes.
    History->SetTimeStampSource([] { return int64_t(0); });
    History->Listen(Img, Sel);
  }
  // The history was built on this object and listens to Img and Sel, so it goes first, while the
  // host's overrides and Times are still there to be called.
  ~Document() override { History.reset(); }
  // A replacement image knows neither the selection nor the history. Both are connected again
  // here, and tests must read through doc.Img afterwards instead of keeping a reference to the
  // earlier image.
  void ReplaceDocumentImage(CImagePtr img) override {
    Img = std::move(img);
    Img->SetSelection(Sel.get());
    History->Listen(Img, Sel);
  }
  void BeginBusy() override {}
  void EndBusy() override {}
  void ShowOperationTime(const std::string& text) override { Times.push_back(text); }
  void ImageOperationEnded(int32_t) override {}
  void SelectionChangeEnded() override {}
  void StepRestored(int32_t) override {}
};

TEST(AdjustHistory, OneStepAndUndoRestoresEveryByte) {
  ToneTable wave;
  // 7 is odd, so this table permutes the 256 tones without losing one, yet it is not monotonic: 36
  // gives 252 and 37 gives 3.
  for (int i = 0; i < 256; ++i) wave[size_t(i)] = uint8_t((i * 7) & 255);
  const std::vector<std::pair<const char*, std::function<bool(CImage&)>>> ops = {
      {"curve", [&](CImage& i) { return i.Curve(wave, IdentityTable(), wave); }},
      {"auto levels", [](CImage& i) { return i.AutoLevel(); }},
      {"auto contrast", [](CImage& i) { return i.AutoContrast(); }},
      {"auto colour", [](CImage& i) { return i.AutoColor(); }},
      {"brightness", [](CImage& i) { return i.AdjustBrightnessAndContrast(-20, 60); }},
      {"exposure", [](CImage& i) { return i.Exposure(-40, 30); }},
      {"invert", [](CImage& i) { return i.Invert(); }},
      {"posterize", [](CImage& i) { return i.Posterize(3); }},
      {"threshold", [](CImage& i) { return i.Threshold(90); }},
      {"desaturate", [](CImage& i) { return i.Desaturate(); }},
      {"equalize", [](CImage& i) { return i.Equalize(true, false); }},
      {"palette", [](CImage& i) { return i.ReplacePalette(TestPalette(7)); }},
      // Colour adjustments
      {"hls", [](CImage& i) { return i.AdjustHLS(70, -30, 20, false); }},
      {"colour balance", [](CImage& i) { return i.ColorBalance(20, -10, 5, 30, 0, -40, -20, 10, 50, true); }},
      {"black and white", [](CImage& i) { return i.BlackAndWhite(40, 60, 40, 60, 20, 80, true, 30, 50); }},
      {"channel mixer", [](CImage& i) { return i.ChannelMixer(50, 50, 0, 10, 0, 100, 0, 0, 20, 30, 40, -10); }},
      {"gradient map", [](CImage& i) { return i.GradientMap({int32_t(0xFF102030), -1}, {0.f, 1.f}, true, true); }},
      {"selective colour", [](CImage& i) {
         CImage::SelectiveColorValues v{};
         // The values run from -20 to 20 and change sign often: k = 5 gives 35 - 20 = 15, k = 6
         // gives 42 % 41 - 20 = -19.
         for (size_t k = 0; k < v.size(); ++k) v[k] = int32_t(k * 7 % 41) - 20;
         return i.SelectiveColor(v, false);
       }},
  };
  for (int32_t format : {PixelFormat1bppIndexed, PixelFormat4bppIndexed, PixelFormat8bppIndexed, PixelFormat8bppGray,
                         PixelFormat24bppRGB, PixelFormat32bppARGB})
    for (const auto& [name, run] : ops) {
      // A new document for every format and operation makes the expected history top of 1 and the
      // single read-out belong to this operation alone.
      Document doc(format);
      const Snapshot before = Take(*doc.Img);
      EXPECT_TRUE(run(*doc.Img)) << name;
      EXPECT_EQ(doc.History->HistoryTop(), 1) << name << " on " << std::hex << format;
      // Counted before Undo, so nothing the undo might report can enter the count.
      EXPECT_EQ(doc.Times.size(), 1u) << name << ": one time read-out";
      doc.History->Undo();
      // doc.Img is dereferenced again because Undo may have put another image object there. For
      // indexed formats the snapshot holds the palette too, so an adjustment that changes just the
      // palette is covered.
      EXPECT_EQ(Take(*doc.Img), before) << name << " on " << std::hex << format;
    }
}

TEST(AdjustHistory, ReplacePaletteSetsTheWholeRecord) {
  Document doc(PixelFormat8bppIndexed);
  const ColorPalette p = TestPalette(7);
  ASSERT_TRUE(doc.Img->ReplacePalette(p));
  EXPECT_EQ(doc.Img->Palette().Count, 7u);
  // The comparison goes past Count: TestPalette fills all 256 slots whatever count it is given,
  // and the whole record has to arrive, not just the first 7 entries.
  EXPECT_EQ(std::vector<uint32_t>(doc.Img->Palette().Entries, doc.Img->Palette().Entries + 256),
            std::vector<uint32_t>(p.Entries, p.Entries + 256));
}

}  // namespace
