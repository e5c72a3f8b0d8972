// The frame of the tone dialogs on a stand-in operation: previews leave no step, OK
// leaves exactly one that undoes and redoes, every other way out gives the document
// back, the preview box, the reset key, the stored settings and the faults mended.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "adjust_dialog_fixture.h"
#include "adjust/ui/number_box.h"

namespace {

using test::AdjustDialogTest;
namespace SS = platform::SettingsStore;

// The document with every colour byte moved on by `add` (or, for a palette copy, every
// palette entry).
std::vector<uint8_t> Added(const std::vector<uint8_t>& bytes, const CImage& img, int add) {
  std::vector<uint8_t> out = bytes;
  const int bpp = img.PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x)
      for (int c = 0; c < 3; ++c) {
        uint8_t& b = out[size_t(y) * size_t(img.Stride()) + size_t(x * bpp + c)];
        b = uint8_t(b + add);
      }
  return out;
}

class FrameInvariants : public AdjustDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(FrameInvariants, PreviewsLeaveNoStepAndOkLeavesOneThatUndoesAndRedoes) {
  const int bits = GetParam();
  const bool palette = bits == 8;
  MakeDocument(40, 30, bits);
  Open(palette);
  EXPECT_FALSE(canvas->NeedWriteToHistory());
  EXPECT_TRUE(dlg->Calls.empty());

  // The "加亮" preset: 50 and 20, run at once; twice gives what once gives.
  dlg->CmbPreset->SetListIndex(1);
  const std::vector<uint8_t> once = Bytes();
  const ColorPalette oncePalette = canvas->Cimg->Palette();
  dlg->CmbPreset->SetListIndex(1);
  EXPECT_EQ(dlg->Calls.size(), 2u);
  EXPECT_EQ(Bytes(), once);
  EXPECT_TRUE(SamePalette(canvas->Cimg->Palette(), oncePalette));
  if (palette) {
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(oncePalette.Entries[5], (beforePalette.Entries[5] + 90) | 0xFF000000u);
  } else {
    EXPECT_EQ(once, Added(before, *canvas->Cimg, 90));
  }
  // A typed value, run on the countdown.
  dlg->Box[0]->SetText("+60");
  Tick(3);
  EXPECT_EQ(dlg->Calls.size(), 3u);
  EXPECT_EQ(Steps(), 0);
  const std::vector<uint8_t> result = Bytes();
  const ColorPalette resultPalette = canvas->Cimg->Palette();

  dlg->CmdOk()->click();
  EXPECT_TRUE(dlg->Committed());
  EXPECT_TRUE(canvas->NeedWriteToHistory());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(dlg->Calls.size(), 3u);  // nothing was due: the last run is committed
  EXPECT_EQ(Bytes(), result);
  EXPECT_TRUE(SamePalette(canvas->Cimg->Palette(), resultPalette));
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(SamePalette(canvas->Cimg->Palette(), beforePalette));
  canvas->Redo();
  EXPECT_EQ(Bytes(), result);
  EXPECT_TRUE(SamePalette(canvas->Cimg->Palette(), resultPalette));
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameInvariants, ::testing::Values(24, 32, 8));

TEST_F(AdjustDialogTest, EveryOtherWayOutGivesTheDocumentBack) {
  const std::pair<const char*, std::function<void(test::StubAdjustDialog&)>> ways[] = {
      {"cancel", [](test::StubAdjustDialog& d) { d.CmdCancel()->click(); }},
      {"esc in a box",
       [](test::StubAdjustDialog& d) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
         QApplication::sendEvent(d.Box[0]->EditWindow(), &esc);
       }},
      {"close box", [](test::StubAdjustDialog& d) { d.close(); }},
  };
  MakeDocument(40, 30, 24);
  // An earlier opening that committed changes nothing for a later one.
  Open();
  dlg->CmbPreset->SetListIndex(1);
  dlg->CmdOk()->click();
  ASSERT_EQ(Steps(), 1);
  before = Bytes();
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    Open();
    dlg->Box[1]->SetText("40");
    Tick(3);
    dlg->Box[0]->SetText("7");  // still pending when the dialog goes
    ASSERT_NE(Bytes(), before);
    leave(*dlg);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(canvas->NeedWriteToHistory());
    EXPECT_EQ(Shown(3, 2), PatternBgr(3, 2) + 0x5A5A5A);  // the committed 90, redrawn
    EXPECT_EQ(SS::GetSetting("StubAdjust", "PreView", "none"), "1");  // only OK wrote
  }
}

TEST_F(AdjustDialogTest, UntickingShowsTheOldImageWhileTheDocumentKeepsTheResult) {
  MakeDocument(40, 30, 24);
  Open();
  dlg->CmbPreset->SetListIndex(1);
  const std::vector<uint8_t> result = Bytes();
  ASSERT_EQ(Shown(5, 4), PatternBgr(5, 4) + 0x5A5A5A);
  dlg->ChkPreview()->click();
  EXPECT_EQ(Shown(5, 4), PatternBgr(5, 4));
  EXPECT_EQ(Bytes(), result);
  // Nothing is computed while it is off.
  dlg->Box[0]->SetText("10");
  Tick(10);
  dlg->ChkMono->click();
  EXPECT_EQ(dlg->Calls.size(), 1u);
  // Ticked again: one run from the backup with the values shown.
  dlg->ChkPreview()->click();
  ASSERT_EQ(dlg->Calls.size(), 2u);
  EXPECT_EQ(dlg->Calls.back().A, 10);
  EXPECT_EQ(Bytes(), Added(before, *canvas->Cimg, 10 + 40 + 1));
  EXPECT_EQ(Shown(5, 4), PatternBgr(5, 4) + 0x333333);
}

TEST_F(AdjustDialogTest, OkCommitsTheValuesShownEvenWhenTheirRunHadNotComeYet) {
  struct Case {
    const char* name;
    bool previewOff;
  };
  for (const Case c : {Case{"run pending", false}, Case{"preview off", true}}) {
    SCOPED_TRACE(c.name);
    MakeDocument(20, 10, 24);
    Open();
    if (c.previewOff) dlg->ChkPreview()->click();
    dlg->Box[0]->SetText("+5");
    dlg->CmdOk()->click();
    EXPECT_EQ(Bytes(), Added(before, *canvas->Cimg, 5));
    ASSERT_FALSE(dlg->Calls.empty());
    EXPECT_EQ(dlg->Calls.back().A, 5);
    EXPECT_FALSE(dlg->Ticks->IsActive());
    EXPECT_EQ(Shown(1, 1), PatternBgr(1, 1) + 0x050505);
    canvas->Undo();
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(SS::GetSetting("StubAdjust", "PreView", ""), c.previewOff ? "0" : "1");
    canvas->PurgeHistory();
  }
}

TEST_F(AdjustDialogTest, ShowingAnotherChannelRunsThePendingValueFirst) {
  MakeDocument(20, 10, 24);
  Open();
  dlg->Box[0]->SetText("+30");
  dlg->CmbChannel->SetListIndex(1);
  ASSERT_EQ(dlg->Calls.size(), 1u);
  EXPECT_EQ(dlg->Calls[0].A, 30);
  EXPECT_EQ(dlg->Box[0]->Text(), "0");
  EXPECT_EQ(dlg->Coef[0], 30);
  EXPECT_EQ(Bytes(), Added(before, *canvas->Cimg, 30));
  // The rewrite itself starts no countdown and picks no preset.
  EXPECT_FALSE(dlg->Ticks->IsActive());
  dlg->CmdOk()->click();
  EXPECT_EQ(Bytes(), Added(before, *canvas->Cimg, 30));
}

TEST_F(AdjustDialogTest, PresetsAndCheckBoxesRunAtOnceAndUntimed) {
  MakeDocument(20, 10, 24);
  Open(false, true);  // a dialog that shows one run at opening
  EXPECT_EQ(dlg->Calls.size(), 1u);
  dlg->RunMs = 400;
  dlg->CmbPreset->SetListIndex(1);
  dlg->ChkMono->click();
  EXPECT_EQ(dlg->Calls.size(), 3u);
  EXPECT_EQ(dlg->Debounce()->RefreshDelay(), 2);
  EXPECT_EQ(dlg->CmbPreset->ListIndex(), 1);
  // A hand edit picks "自定"; its run is timed.
  dlg->Box[1]->SetText("-3");
  EXPECT_EQ(dlg->CmbPreset->ListIndex(), test::StubAdjustDialog::kCustomPreset);
  Tick(2);
  EXPECT_EQ(dlg->Calls.size(), 3u);
  Tick(1);
  EXPECT_EQ(dlg->Calls.size(), 4u);
  EXPECT_EQ(dlg->Debounce()->RefreshDelay(), 13);  // 400 / 30 = 13.3
}

TEST_F(AdjustDialogTest, AnIncompleteNumberDropsThePendingRun) {
  MakeDocument(20, 10, 24);
  Open();
  dlg->Box[0]->SetText("12");
  dlg->Box[0]->EditWindow()->setText(QStringLiteral("-"));  // typed: a bare sign is no text to set
  Tick(20);
  EXPECT_TRUE(dlg->Calls.empty());
  EXPECT_EQ(dlg->A(), 12);
  // Out of range: no run and no value, until the box is left.
  dlg->Box[0]->SetText("250");
  Tick(20);
  EXPECT_TRUE(dlg->Calls.empty());
  EXPECT_EQ(dlg->A(), 12);
}

TEST_F(AdjustDialogTest, AltAloneTurnsCancelIntoResetWhichKeepsTheDialogOpen) {
  MakeDocument(20, 10, 24);
  Open();
  auto press = [&](int key, Qt::KeyboardModifiers mods, QEvent::Type type = QEvent::KeyPress) {
    QKeyEvent e(type, key, mods);
    QApplication::sendEvent(dlg->Box[0]->EditWindow(), &e);
  };
  press(Qt::Key_Alt, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(dlg->CmdCancel()->text(), "取消");
  press(Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
  EXPECT_EQ(dlg->CmdCancel()->text(), "取消");
  press(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(dlg->CmdCancel()->text(), "复位");
  press(Qt::Key_Alt, Qt::NoModifier, QEvent::KeyRelease);
  EXPECT_EQ(dlg->CmdCancel()->text(), "取消");

  dlg->Box[0]->SetText("+40");
  press(Qt::Key_Alt, Qt::AltModifier);
  dlg->CmdCancel()->click();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->Resets, 1);
  EXPECT_EQ(dlg->Box[0]->Text(), "0");
  ASSERT_EQ(dlg->Calls.size(), 1u);  // the reset's own run; the typed value's was dropped
  EXPECT_EQ(dlg->Calls[0].A, 0);
  Tick(10);
  EXPECT_EQ(dlg->Calls.size(), 1u);
  // Alt let go in another window: the caption does not stay.
  QEvent away(QEvent::WindowDeactivate);
  QApplication::sendEvent(dlg.get(), &away);
  EXPECT_EQ(dlg->CmdCancel()->text(), "取消");
}

TEST_F(AdjustDialogTest, EnterPressesOkExceptInANumberBox) {
  MakeDocument(20, 10, 24);
  Open();
  dlg->Box[0]->SetText("+8");
  dlg->Box[0]->SetFocus();
  QKeyEvent inBox(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(dlg->Box[0]->EditWindow(), &inBox);
  EXPECT_TRUE(dlg->isVisible());  // the box moves the focus on instead
  dlg->ChkPreview()->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(dlg->ChkPreview(), &enter);
  EXPECT_TRUE(dlg->Committed());
  EXPECT_EQ(Bytes(), Added(before, *canvas->Cimg, 8));
}

TEST_F(AdjustDialogTest, TheStoredSettingsAreReadDefensivelyAndWrittenOnlyByOk) {
  MakeDocument(20, 10, 24);
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect room = screen->availableGeometry();
  struct Case {
    const char *preview, *left, *top;
    bool checked;
    bool centred;
  };
  const Case cases[] = {
      {"0", "1500", "3000", false, false},
      {"abc", "left", "", true, true},
      {"1", "99999999999999999999999", "1e9", true, true},
      {"7", "-1e300", "12.5.6", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    SS::SaveSetting("StubAdjust", "PreView", c.preview);
    SS::SaveSetting("StubAdjust", "FormLeft", c.left);
    SS::SaveSetting("StubAdjust", "FormTop", c.top);
    Open();
    EXPECT_EQ(dlg->ChkPreview()->isChecked(), c.checked);
    if (c.centred) {
      EXPECT_EQ(dlg->x(), room.left() + (screen->geometry().width() - dlg->width()) / 2);
    } else {
      EXPECT_EQ(dlg->x(), 100);
      EXPECT_EQ(dlg->y(), 200);
    }
    dlg->CmdCancel()->click();
    EXPECT_EQ(SS::GetSetting("StubAdjust", "FormLeft", ""), c.left);
  }
  // A place off the screen is brought back onto it.
  SS::SaveSetting("StubAdjust", "FormLeft", std::to_string((room.right() + 500) * 15));
  SS::SaveSetting("StubAdjust", "FormTop", "-30000");
  Open();
  EXPECT_TRUE(room.contains(dlg->frameGeometry().topLeft()));
  EXPECT_LE(dlg->frameGeometry().right(), room.right());
  dlg->move(120, 90);
  dlg->ChkPreview()->click();
  dlg->CmdOk()->click();
  EXPECT_EQ(SS::GetSetting("StubAdjust", "PreView", ""), "0");
  EXPECT_EQ(SS::GetSetting("StubAdjust", "FormLeft", ""), std::to_string(dlg->x() * 15));
  EXPECT_EQ(SS::GetSetting("StubAdjust", "FormTop", ""), std::to_string(dlg->y() * 15));
}

TEST_F(AdjustDialogTest, ARefusingOperationAndAOnePixelImageLoseNothing) {
  MakeDocument(1, 1, 32);
  Open();
  dlg->CmbPreset->SetListIndex(1);
  EXPECT_EQ(Bytes(), Added(before, *canvas->Cimg, 90));
  dlg->Refuse = true;
  dlg->ChkMono->click();
  EXPECT_EQ(Bytes(), before);  // restored, then refused
  // OK after the refused run: the picture as it was, and no step for nothing.
  dlg->CmdOk()->click();
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(canvas->GetUndoState());
}

}  // namespace
