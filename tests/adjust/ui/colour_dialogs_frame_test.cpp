// What the channel mixer, black-and-white and selective colour dialogs share with every
// live-preview dialog, checked on each: OK is one history step equal to a direct call of
// the operation with the dialog's values (also on a 1 x 1 image and a selection that
// reaches beyond the image), and Cancel, Esc and the close box give the bytes back.
#include <cstdlib>

#include <QCheckBox>
#include <QRadioButton>

#include "colour_dialogs_fixture.h"
#include "controls/xp_combox.h"
#include "image/selection/cselection.h"

namespace {

using test::ColourDialogTest;

enum class Kind { Mixer, BlackAndWhite, Selective };

struct FrameCase {
  Kind Dialog;
  int32_t Bits;
  int32_t W, H;
  bool PartialSelection;
};

class ColourDialogFrame : public ColourDialogTest, public ::testing::WithParamInterface<FrameCase> {
 public:
  // Opens the dialog, makes an edit that waits for its countdown, and returns the
  // direct call of the operation with the values it shows.
  std::function<bool(CImage&)> OpenAndEdit(Kind kind) {
    switch (kind) {
      case Kind::Mixer: {
        auto* d = OpenMixer();
        d->CmbPreset()->SetListIndex(2);  // infrared, monochrome
        d->TxtChannelMixer(3)->SetText("+30");
        return [](CImage& img) { return img.ChannelMixer(-70, 200, -30, 30, -70, 200, -30, 30, -70, 200, -30, 30); };
      }
      case Kind::BlackAndWhite: {
        auto* d = OpenBlackAndWhite();
        d->ChkHueAndSat()->click();
        d->TxtBlackAndWhite(0)->SetText("150");
        return [](CImage& img) { return img.BlackAndWhite(150, 60, 40, 60, 20, 80, true, 42, 20); };
      }
      case Kind::Selective: {
        auto* d = OpenSelective();
        d->RadMethod(1)->click();
        d->TxtSelColor(0)->SetText("-60");  // cyan of the reds
        d->CmbColor()->SetListIndex(7);
        d->TxtSelColor(3)->SetText("40");  // black of the neutrals
        std::array<int32_t, 36> values{};
        values[0] = -60;
        values[7 * 4 + 3] = 40;
        return [values](CImage& img) { return img.SelectiveColor(values, true); };
      }
    }
    return {};
  }
};

TEST_P(ColourDialogFrame, OkIsOneStepEqualToTheDirectCallAndUndoes) {
  const FrameCase& c = GetParam();
  MakeDocument(c.W, c.H, c.Bits);
  CSelection partial;
  if (c.PartialSelection) {
    // Selected from three pixels inside the right edge to well beyond it.
    ASSERT_TRUE(partial.CreateNewSelection(c.W + 8, c.H + 4));
    for (int32_t y = 0; y < c.H + 4; ++y)
      for (int32_t x = c.W - 3; x < c.W + 8; ++x) partial.Pointer()[y * partial.Stride() + x] = 255;
    partial.SetUseDefaultSetting(false);
    partial.UpdateSelectionRegion();
    canvas->Cimg->SetSelection(&partial);
  }
  CImagePtr expected = canvas->Cimg->CloneImage();
  CSelection whole;
  expected->SetSelection(c.PartialSelection ? &partial : &whole);
  const std::function<bool(CImage&)> direct = OpenAndEdit(c.Dialog);
  ASSERT_TRUE(direct(*expected));
  expected->SetSelection(nullptr);
  const std::vector<uint8_t> want = test::PixelBytes(*expected);

  dialog->CmdOk()->click();  // the waiting run is computed for the commit
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Bytes(), want);
  if (c.PartialSelection) {
    EXPECT_NE(want, before);
  }
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  canvas->Redo();
  EXPECT_EQ(Bytes(), want);
  canvas->Cimg->SetSelection(canvas->Selection.get());
}

TEST_P(ColourDialogFrame, CancelEscapeAndTheCloseBoxGiveTheBytesBack) {
  const FrameCase& c = GetParam();
  MakeDocument(c.W, c.H, c.Bits);
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    OpenAndEdit(c.Dialog);
    Tick(3);
    if (c.W > 1) {  // the preview is on the document
      EXPECT_NE(Bytes(), before);
    }
    if (way == 0) {
      dialog->CmdCancel()->click();
    } else if (way == 1) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
      QApplication::sendEvent(dialog->CmdOk(), &esc);
    } else {
      dialog->close();
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(canvas->NeedWriteToHistory());
    dialog.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourDialogFrame,
                         ::testing::Values(FrameCase{Kind::Mixer, 24, 12, 7, false},
                                           FrameCase{Kind::Mixer, 32, 12, 7, true},
                                           FrameCase{Kind::Mixer, 24, 1, 1, false},
                                           FrameCase{Kind::BlackAndWhite, 24, 12, 7, true},
                                           FrameCase{Kind::BlackAndWhite, 32, 12, 7, false},
                                           FrameCase{Kind::BlackAndWhite, 32, 1, 1, false},
                                           FrameCase{Kind::Selective, 24, 12, 7, false},
                                           FrameCase{Kind::Selective, 32, 12, 7, true},
                                           FrameCase{Kind::Selective, 24, 1, 1, false}));

}  // namespace

namespace {

// Every control inside the window; with TL_SHOT_DIR set, each dialog with a preset chosen
// and Alt held is saved there as a picture to look at.
TEST_F(ColourDialogTest, EveryControlLiesInsideItsWindow) {
  MakeDocument(40, 30, 24);
  const char* const names[3] = {"channel_mixer", "black_and_white", "selective_color"};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(names[kind]);
    if (kind == 0) OpenMixer()->CmbPreset()->SetListIndex(7);
    else if (kind == 1) OpenBlackAndWhite()->CmbPreset()->SetListIndex(7);
    else OpenSelective()->TxtSelColor(0)->SetText("-25");
    const QRect inside = dialog->rect();
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      if (w->isWindow() || !w->isVisibleTo(dialog.get()) || w->parentWidget() != dialog.get()) continue;
      EXPECT_TRUE(inside.contains(w->geometry())) << w->metaObject()->className() << " "
                                                 << w->geometry().x() << "," << w->geometry().y();
    }
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(dialog.get(), &alt);
    EXPECT_EQ(dialog->CmdCancel()->text(), QStringLiteral("复位"));
    if (const char* dir = std::getenv("TL_SHOT_DIR"))
      dialog->grab().save(QString::fromUtf8(dir) + "/" + names[kind] + ".png");
    dialog.reset();
  }
}

}  // namespace
