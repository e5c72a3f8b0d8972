#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QCheckBox>

#include "adjust/ui/adjust_dialog.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/picture_slider.h"
#include "adjust/ui/tick_source.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/ops/operation_frame.h"
#include "view/canvas.h"

namespace test {

// An 8-bit grey image turned into an indexed one whose palette is made of colours.
inline void MakeIndexed(CImage& img) {
  ColorPalette p = img.Palette();
  for (uint32_t i = 0; i < p.Count; ++i) p.Entries[i] = 0xFF000000u | (i * 0x010307u & 0xFFFFFF);
  img.SetPalette(p);
  img.SetPixelFormat(PixelFormat8bppIndexed);
}

// The pixel block of an image.
inline std::vector<uint8_t> PixelBytes(const CImage& img) {
  return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
}

// The document's pixel block as a dialog's preview shows it: while its last run went to
// the screen alone, the block the view was drawn from (with the whole document on the
// screen at 100 % that is the document's size, and what a run on the document gives),
// else the document's own.
inline std::vector<uint8_t> PreviewedBytes(const CImage& doc, const adjust_ui::AdjustDialog* dlg) {
  const CImage* shown = dlg ? dlg->Preview().ScreenImage() : nullptr;
  if (!shown) return PixelBytes(doc);
  EXPECT_EQ(shown->Width(), doc.Width());
  EXPECT_EQ(shown->Height(), doc.Height());
  return PixelBytes(*shown);
}

// A timer ticked by hand.
class FakeTicks : public adjust_ui::TickSource {
 public:
  explicit FakeTicks(int32_t interval) : interval_(interval) {}
  void Start() override { active_ = true; }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  int32_t Interval() const override { return interval_; }
  // One tick, delivered only while the timer runs.
  void Fire() {
    if (active_ && OnTick) OnTick();
  }

 private:
  int32_t interval_;
  bool active_ = false;
};

class FakeClock : public adjust_ui::MillisecondClock {
 public:
  uint32_t Now() const override { return now; }
  uint32_t now = 5000;
};

// A dialog on a stand-in operation that records its calls: two rows (a channel-mixer
// slider of -200..200 whose box the box checks itself, a selective-colour slider of
// -100..100 whose box the dialog checks), a preset list, a channel list that rewrites
// row 0, and a check box that runs at once. The operation adds the parameters to every
// colour byte (to every palette entry of a palette copy), and moves the fake clock on
// by RunMs.
class StubAdjustDialog : public adjust_ui::AdjustDialog {
 public:
  struct Call {
    int32_t A, B;
    bool Mono;
  };
  static constexpr int32_t kCustomPreset = 2;

  StubAdjustDialog(Canvas& canvas, FakeClock& clock, bool paletteOnly = false, bool runAtOpening = false)
      : AdjustDialog(canvas, "StubAdjust"), clock_(clock), paletteOnly_(paletteOnly), runAtOpening_(runAtOpening) {
    setWindowTitle(QStringLiteral("测试调整"));
    setFixedSize(393, 200);
    PlaceFrameControls(301);
    auto ticks = std::make_unique<FakeTicks>(30);
    Ticks = ticks.get();
    UseTiming(std::move(ticks), clock);

    CmbPreset = new controls::XpCombox(this);
    CmbPreset->setGeometry(12, 12, 150, 22);
    CmbPreset->CreateCombox();
    CmbChannel = new controls::XpCombox(this);
    CmbChannel->setGeometry(170, 12, 110, 22);
    CmbChannel->CreateCombox();
    const adjust_ui::SliderGeometry geometries[2] = {adjust_ui::SliderGeometries::ChannelMixer,
                                                     adjust_ui::SliderGeometries::SelectiveColor};
    for (int i = 0; i < 2; ++i) {
      Strip[size_t(i)] = new adjust_ui::PictureBox(this, platform::Rgb(240, 240, 240));
      Strip[size_t(i)]->setGeometry(12 + 4, 56 + 50 * i, geometries[i].TrackLength + 1, 6);
      Strip[size_t(i)]->SetPicture(StripPicture(geometries[i].TrackLength + 1, i));
      Slider[size_t(i)] = new adjust_ui::PictureSlider(this, geometries[i]);
      Slider[size_t(i)]->move(12, 62 + 50 * i);
      Box[size_t(i)] = new controls::TextBox(this);
      Box[size_t(i)]->setGeometry(230, 36 + 50 * i, 50, 20);
      Box[size_t(i)]->SetTextStyle(controls::TextBoxTextStyle::Integer);
      Box[size_t(i)]->SetMin(geometries[i].Min);
      Box[size_t(i)]->SetMax(geometries[i].Max);
    }
    ChkMono = new QCheckBox(QStringLiteral("单色(&M)"), this);
    ChkMono->setGeometry(12, 160, 100, 20);
    BindRow(Slider[0], Box[0], [this](int32_t v) { Coef[size_t(Channel)] = v; }, false);
    BindRow(Slider[1], Box[1], [this](int32_t v) { B = v; }, true);
    SetPresetList(CmbPreset, kCustomPreset);
    connect(CmbPreset, &controls::XpCombox::Click, this, [this] { OnPreset(); });
    connect(CmbChannel, &controls::XpCombox::Click, this, [this] { OnChannel(); });
    connect(ChkMono, &QCheckBox::clicked, this, [this] {
      if (IsUpdating()) return;
      Mono = ChkMono->isChecked();
      ApplyAdjustment();
    });
  }

  // The value row 0 stands for in the channel shown.
  int32_t A() const { return Coef[size_t(Channel)]; }

  FakeTicks* Ticks = nullptr;
  std::vector<Call> Calls;
  uint32_t RunMs = 0;
  bool Refuse = false;
  std::array<int32_t, 2> Coef{0, 0};
  int32_t Channel = 0;
  int32_t B = 0;
  bool Mono = false;
  int Resets = 0;

  controls::XpCombox* CmbPreset = nullptr;
  controls::XpCombox* CmbChannel = nullptr;
  std::array<adjust_ui::PictureBox*, 2> Strip{};
  std::array<adjust_ui::PictureSlider*, 2> Slider{};
  std::array<controls::TextBox*, 2> Box{};
  QCheckBox* ChkMono = nullptr;

 protected:
  bool ApplyOperation(CImage& img) override {
    Calls.push_back({A(), B, Mono});
    clock_.now += RunMs;
    if (Refuse) return false;
    const int32_t add = Coef[0] + 3 * Coef[1] + 2 * B + (Mono ? 1 : 0);
    return RunOperation(img, "测试调整", ChangeKind::Pixels, [&](OperationScope&) {
      if (paletteOnly_) {
        ColorPalette p = img.Palette();
        for (uint32_t i = 0; i < p.Count; ++i) p.Entries[i] = (p.Entries[i] & 0xFF000000u) | ((p.Entries[i] + uint32_t(add)) & 0xFFFFFF);
        img.SetPalette(p);
        return true;
      }
      const int bpp = img.PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
      for (int32_t y = 0; y < img.Height(); ++y) {
        uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
        for (int32_t x = 0; x < img.Width(); ++x)
          for (int c = 0; c < 3; ++c) row[x * bpp + c] = uint8_t(row[x * bpp + c] + add);
      }
      return true;
    });
  }
  void ResetParameters() override {
    ++Resets;
    Coef = {0, 0};
    B = 0;
    Mono = false;
    ShowValues();
  }
  void LoadParameters() override {
    CmbPreset->AddItem(QStringLiteral("默认值"));
    CmbPreset->AddItem(QStringLiteral("加亮"));
    CmbPreset->AddItem(QStringLiteral("自定"));
    CmbPreset->SetListIndex(0);
    CmbChannel->AddItem(QStringLiteral("红"));
    CmbChannel->AddItem(QStringLiteral("绿"));
    CmbChannel->SetListIndex(0);
    ShowValues();
  }
  bool KeepsPaletteOnly(const CImage&) const override { return paletteOnly_; }
  bool RunsAtOpening() const override { return runAtOpening_; }

 private:
  // A ramp from dark to a colour, as the strips above the sliders show one.
  static QImage StripPicture(int w, int i) {
    QImage img(w, 6, QImage::Format_RGB888);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < 6; ++y) img.setPixelColor(x, y, i == 0 ? QColor(x * 255 / w, 0, 0) : QColor(0, x * 255 / w, x * 255 / w));
    return img;
  }
  void ShowValues() {
    Box[0]->SetText(adjust_ui::SignedText(A()));
    Box[1]->SetText(std::to_string(B));
    Slider[0]->ShowValue(A());
    Slider[1]->ShowValue(B);
    ChkMono->setChecked(Mono);
  }
  void OnPreset() {
    if (IsUpdating()) return;
    const int32_t i = CmbPreset->ListIndex();
    if (i == kCustomPreset) return;
    Coef = {i == 1 ? 50 : 0, 0};
    B = i == 1 ? 20 : 0;
    RewriteControls([this] { ShowValues(); });
    ApplyAdjustment();
  }
  void OnChannel() {
    if (IsUpdating()) return;
    RewriteControls([this] {
      Channel = CmbChannel->ListIndex();
      ShowValues();
    });
  }

  FakeClock& clock_;
  bool paletteOnly_;
  bool runAtOpening_;
};

}  // namespace test
