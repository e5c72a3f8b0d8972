/*
 * Lets tests drive three colour dialogs over a real canvas document and see the argument lists
 * each dialog passes to its image operation. The recording subclasses override Perform, store the
 * arguments and forward to the base class, so the image still changes. A test calls MakeDocument
 * first, which loads the image and keeps its bytes for comparison, and then opens a dialog. Time
 * passes only through Tick, which fires the fake tick source handed to that dialog.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QWheelEvent>

#include "adjust/ui/frm_black_and_white.h"
#include "adjust/ui/frm_channel_mixer.h"
#include "adjust/ui/frm_selective_color.h"
#include "controls/text_box.h"
#include "frm_adjust_fixture.h"
#include "platform/settings_store.h"
#include "stub_adjust_dialog.h"
#include "support/recording_message_box.h"
#include "view/canvas_fixture.h"

namespace test {

// The three dialogs with their operation calls recorded before they run (the selective
// colour's 36 values followed by the method as 0 or 1).
class RecordingMixer : public adjust_ui::FrmChannelMixer {
 public:
  using FrmChannelMixer::FrmChannelMixer;
  std::vector<std::vector<int32_t>> Calls;

 protected:
  bool Perform(CImage& img, const std::vector<int32_t>& args) override {
    // Stored ahead of the forwarded call, so a run that returns false is still counted.
    Calls.push_back(args);
    return FrmChannelMixer::Perform(img, args);
  }
};

class RecordingBlackAndWhite : public adjust_ui::FrmBlackAndWhite {
 public:
  using FrmBlackAndWhite::FrmBlackAndWhite;
  std::vector<std::vector<int32_t>> Calls;

 protected:
  bool Perform(CImage& img, const std::vector<int32_t>& args) override {
    Calls.push_back(args);
    return FrmBlackAndWhite::Perform(img, args);
  }
};

class RecordingSelective : public adjust_ui::FrmSelectiveColor {
 public:
  using FrmSelectiveColor::FrmSelectiveColor;
  std::vector<std::vector<int32_t>> Calls;

 protected:
  bool Perform(CImage& img, const std::array<int32_t, 36>& values, bool absolute) override {
    std::vector<int32_t> args(values.begin(), values.end());
    // The flag lands at index 36, after the values: with values[31] = 40 and absolute true,
    // args[31] is 40 and args[36] is 1.
    args.push_back(absolute ? 1 : 0);
    Calls.push_back(args);
    return FrmSelectiveColor::Perform(img, values, absolute);
  }
};

// A view with a document and one of the dialogs over it, on a fake clock.
class ColourDialogTest : public CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    // Settings saved by an earlier test would otherwise carry over into the next dialog's starting
    // state.
    for (const char* s : {"ChannelMixer", "BlackAndWhite", "SelectiveColor"}) platform::SettingsStore::DeleteSection(s);
    MessageBoxes().Clear();
  }
  void TearDown() override {
    // The dialog was built on *canvas, so it goes before the base class tears the canvas down.
    dialog.reset();
    CanvasTest::TearDown();
  }
  void MakeDocument(int32_t w, int32_t h, int32_t bits) {
    Load(w, h, bits);
    before = Bytes();
  }
  template <class D>
  D* Open() {
    // Only the black-and-white dialog takes the services object as a second constructor argument.
    if constexpr (std::is_same_v<D, RecordingBlackAndWhite>) dialog = std::make_unique<D>(*canvas, services);
    else dialog = std::make_unique<D>(*canvas);
    auto ticks = std::make_unique<FakeTicks>(30);
    // The raw pointer is taken before the move empties the unique_ptr; Tick needs it afterwards.
    Ticks = ticks.get();
    dialog->UseTiming(std::move(ticks), clock);
    EXPECT_TRUE(dialog->Load());
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    return static_cast<D*>(dialog.get());
  }
  RecordingMixer* OpenMixer() { return Open<RecordingMixer>(); }
  RecordingBlackAndWhite* OpenBlackAndWhite() { return Open<RecordingBlackAndWhite>(); }
  RecordingSelective* OpenSelective() { return Open<RecordingSelective>(); }

  // The document as the preview shows it.
  std::vector<uint8_t> Bytes() const { return PreviewedBytes(*canvas->Cimg, dialog.get()); }
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) Ticks->Fire();
  }
  void ClickReset() { AltCancel(*dialog); }
  static void Drag(QWidget* slider, double x) { ClickAt(slider, x); }
  // One wheel notch on a box: up (away from the user) or down.
  static void Wheel(controls::TextBox* box, bool up) {
    const QPoint at(5, 5);
    // Qt counts wheel rotation in eighths of a degree, so 120 is one 15-degree notch.
    QWheelEvent e(at, box->EditWindow()->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->EditWindow(), &e);
  }
  // Focus into a box, then away to the OK button by the mouse.
  void Leave(controls::TextBox* box) {
    box->SetFocus();
    // Events are drained after each focus change, so the box handles gaining focus before it loses
    // it.
    QApplication::processEvents();
    dialog->CmdOk()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }

  FakeClock clock;
  // Set by Open and replaced with each new dialog, so Tick needs an open dialog.
  FakeTicks* Ticks = nullptr;
  FakeAdjustServices services;
  std::unique_ptr<adjust_ui::AdjustDialog> dialog;
  std::vector<uint8_t> before;
};

}  // namespace test
