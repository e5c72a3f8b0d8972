// The gradient editor's stops, boxes, colour, OK and Cancel, driven as the user does.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QMenu>
#include <QScreen>

#include "controls/slider.h"
#include "color/ui/gradient_editor_fixture.h"

namespace gradient_editor_test {
namespace {

using GradientStops::kOffBar;

// Runs the event loop for about ms milliseconds (the hover timers tick every 100 ms).
void Wait(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

TEST_F(GradientEditorTest, OpensWithBlackToWhite) {
  Open();
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("渐变编辑器"));
  EXPECT_EQ(editor->Stops(), (std::vector<GradientStop>{Stop(5, 255, 0, 0, 0), Stop(385, 255, 255, 255, 255)}));
  EXPECT_EQ(Name()->Text(), "Black,White");
  EXPECT_EQ(editor->SelectedStop(), 0);
  EXPECT_FALSE(Button("CmdDelete")->isEnabled());
  EXPECT_EQ(Position()->Text(), "0");
  EXPECT_EQ(Opacity()->text(), QStringLiteral("100"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(editor->pos(), QPoint((screen.width() - editor->width()) / 2, (screen.height() - editor->height()) / 2));
  // The markers: the selected one outlined in the highlight colour, the other in black.
  const QImage& marks = static_cast<color_ui::PictureSurface*>(Mark())->Screen();
  EXPECT_EQ(marks.pixelColor(385, 0), QColor(Qt::black));
  EXPECT_NE(marks.pixelColor(5, 0), QColor(Qt::black));
  EXPECT_EQ(marks.pixelColor(385, 10), QColor(255, 255, 255));
  // The bar runs from black to white over the whole width.
  const QImage& bar = static_cast<color_ui::PictureSurface*>(Bar())->Screen();
  EXPECT_EQ(bar.pixelColor(0, 12), QColor(0, 0, 0));
  EXPECT_EQ(bar.pixelColor(379, 12), QColor(254, 254, 254));
  EXPECT_EQ(bar.pixelColor(190, 12).red(), 128);
}

TEST_F(GradientEditorTest, ClickOnTheStopBarAddsAStop) {
  Open();
  Press(Mark(), 100, 10);
  EXPECT_TRUE(editor->Busy());
  ASSERT_EQ(editor->Stops().size(), 3u);
  EXPECT_EQ(editor->Stops()[2], Stop(100, 255, 0, 0, 0));  // the patch colour at the box's opacity
  EXPECT_EQ(editor->SelectedStop(), 2);
  EXPECT_TRUE(Button("CmdDelete")->isEnabled());
  Release(Mark(), 100, 10);
  EXPECT_FALSE(editor->Busy());
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 100, 385}));
  EXPECT_EQ(editor->SelectedStop(), 1);  // the selection follows the sort
  EXPECT_EQ(Name()->Text(), "自定");

  // A press beyond the bar's ends adds a stop on the bar, before any release.
  SS::SaveSetting("GradientEditor", "StrPosition", "0.4,0.6");
  editor.reset();
  Open();
  Press(Mark(), 389.6, 12);
  EXPECT_EQ(editor->Stops().back().X, 385);
  Release(Mark(), 389.6, 12);
  Press(Mark(), 0, 12);
  EXPECT_EQ(editor->Stops().back().X, 5);
  Release(Mark(), 0, 12);
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 157, 233, 385}));
}

TEST_F(GradientEditorTest, DraggingAStopPastItsNeighbourKeepsItSelected) {
  Open();
  ClickMark(100);  // stops 5, 100, 385; the new one selected
  Press(Mark(), 6, 8);  // the black stop at 5
  EXPECT_EQ(editor->SelectedStop(), 0);
  Drag(Mark(), 250, 8);
  EXPECT_EQ(editor->Stops()[0].X, 250);
  EXPECT_EQ(Position()->Text(), "64");  // (250 - 5) / 380 = 64.47 %, shown rounded
  Release(Mark(), 250.4, 8);
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{100, 250, 385}));
  EXPECT_EQ(editor->SelectedStop(), 1);
  EXPECT_EQ(editor->Stops()[1], Stop(250, 255, 0, 0, 0));
}

TEST_F(GradientEditorTest, DraggingOffTheBarDeletesOnlyAboveTwoStops) {
  Open();
  ClickMark(100);
  Press(Mark(), 100, 10);
  Drag(Mark(), 120, 25);
  EXPECT_EQ(editor->Stops()[1].X, kOffBar);  // the marker is gone
  Drag(Mark(), 120, 19);
  EXPECT_EQ(editor->Stops()[1].X, kOffBar);
  Drag(Mark(), 120, 18);
  EXPECT_EQ(editor->Stops()[1].X, 120);
  // A release exactly on the lower edge keeps the stop.
  Release(Mark(), 120, 19);
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 120, 385}));
  Press(Mark(), 120, 10);
  Drag(Mark(), 120, 40);
  Release(Mark(), 130, 40);
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 385}));
  EXPECT_EQ(editor->SelectedStop(), 0);
  EXPECT_FALSE(Button("CmdDelete")->isEnabled());

  // With two stops the same drag puts the stop back at the pointer's column.
  Press(Mark(), 384, 10);
  Drag(Mark(), 200, -3);
  EXPECT_EQ(editor->Stops()[1].X, kOffBar);
  Release(Mark(), 200, -3);
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 200}));
  EXPECT_FALSE(editor->Busy());
}

TEST_F(GradientEditorTest, DeleteButtonRemovesTheSelectedStop) {
  Open();
  ClickMark(100);
  ClickMark(300);
  ASSERT_EQ(editor->SelectedStop(), 2);
  Button("CmdDelete")->click();
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 100, 385}));
  EXPECT_EQ(editor->SelectedStop(), 1);
  EXPECT_EQ(Position()->Text(), "25");
  EXPECT_TRUE(Button("CmdDelete")->isEnabled());
  Button("CmdDelete")->click();
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 385}));
  EXPECT_FALSE(Button("CmdDelete")->isEnabled());
}

TEST_F(GradientEditorTest, PositionBoxMovesTheStopAndChecksItsRange) {
  Open();
  ClickMark(385);  // selects the white stop at the right end
  EXPECT_EQ(Position()->Text(), "100");
  Name()->SetText("Mine");
  Position()->SetFocus();
  QApplication::processEvents();
  Position()->SetText("50");
  EXPECT_EQ(editor->Stops()[1].X, 195);
  EXPECT_EQ(Name()->Text(), "自定");

  Position()->SetText("120");
  EXPECT_EQ(editor->Stops()[1].X, 461);  // taken as it stands until the box is left
  Leave();
  EXPECT_EQ(Position()->Text(), "100");
  EXPECT_EQ(editor->Stops()[1].X, 385);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, " 要求0到100之间的数值。已插入最接近的数值。");
  EXPECT_EQ(test::MessageBoxes().Shown[0].IconId, 102);
  EXPECT_TRUE(Position()->EditWindow()->hasFocus());

  // Not a number: the text it had when the focus came in.
  Position()->SetText("abc");
  Leave();
  EXPECT_EQ(Position()->Text(), "100");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt, "无效数字项， 要求0到100之间的数值。已插入前一个值。");

  // The wheel steps by one within the range.
  const auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), Position()->EditWindow()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Position()->EditWindow(), &e);
  };
  wheel(120);
  EXPECT_EQ(Position()->Text(), "100");
  wheel(-120);
  EXPECT_EQ(Position()->Text(), "99");
  EXPECT_EQ(editor->Stops()[1].X, 381);
}

TEST_F(GradientEditorTest, OpacityBoxFiltersKeysAndChecksItsText) {
  Open();
  Opacity()->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  Opacity()->selectAll();
  Key(Opacity(), Qt::Key_A, "a");
  Key(Opacity(), Qt::Key_Minus, "-");
  EXPECT_EQ(Opacity()->text(), QStringLiteral("100"));
  Key(Opacity(), Qt::Key_5, "5");
  Key(Opacity(), Qt::Key_0, "0");
  EXPECT_EQ(Opacity()->text(), QStringLiteral("50"));
  EXPECT_EQ(editor->Stops()[0].Alpha, 128);  // 50 * 255 / 100 = 127.5, halves to even
  EXPECT_EQ(Name()->Text(), "自定");

  Opacity()->setText("");
  EXPECT_EQ(editor->Stops()[0].Alpha, 128);  // ignored while typing
  Leave();
  EXPECT_EQ(Opacity()->text(), QStringLiteral("100"));
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "无效数字项，要求0和100之间的整数。已插入前一个值。");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Style & MessageBox::StyleIconMask, 16);
  EXPECT_TRUE(Opacity()->hasFocus());

  Opacity()->setText("150");
  Leave();
  EXPECT_EQ(Opacity()->text(), QStringLiteral("100"));
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt, "要求0和100之间的整数。已插入最接近的数值。");
  EXPECT_EQ(editor->Stops()[0].Alpha, 255);

  // Digits beyond 32 bits are still a number above the range.
  for (const char* text : {"99999999999", "+99999999999999999999999", "2147483648"}) {
    Opacity()->setText("7");
    test::MessageBoxes().Clear();
    Opacity()->setText(text);
    EXPECT_EQ(editor->Stops()[0].Alpha, 18) << text;  // ignored while typing: 7 % stays
    Leave();
    EXPECT_EQ(Opacity()->text(), QStringLiteral("100")) << text;
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << text;
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "要求0和100之间的整数。已插入最接近的数值。") << text;
    EXPECT_EQ(editor->Stops()[0].Alpha, 255) << text;
  }
}

TEST_F(GradientEditorTest, ShowingAStoredGradientChangesNeitherStopsNorName) {
  // 3 % is column 16.4 -> 16; shown as a whole percent it must not move the stop.
  SS::SaveSetting("GradientEditor", "StrColor", "-16777216,2130706432,-1");
  SS::SaveSetting("GradientEditor", "StrPosition", "0.03,0.5,1");
  SS::SaveSetting("GradientEditor", "StrName", "Mine");
  Open();
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{16, 195, 385}));
  EXPECT_EQ(Position()->Text(), "3");
  EXPECT_EQ(Name()->Text(), "Mine");
  Press(Mark(), 195, 10);
  Release(Mark(), 195, 10);
  EXPECT_EQ(editor->Stops()[1].Alpha, 127);  // 50 % shown, 127 kept
  EXPECT_EQ(Opacity()->text(), QStringLiteral("50"));
  Button("CmdDelete")->click();
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{16, 385}));
  EXPECT_EQ(editor->Stops()[0].Alpha, 255);
}

TEST_F(GradientEditorTest, OkWritesTheGradientAndTheSettings) {
  SS::SaveSetting("GradientEditor", "StrColor", "-16777216,-65536");
  SS::SaveSetting("GradientEditor", "StrPosition", "0,0.513157894736842");
  Open();
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 200}));
  editor->move(300, 200);
  Button("CmdOk")->click();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(editor->result(), QDialog::Accepted);
  EXPECT_EQ(AppSettings::GradientColors, (std::vector<int32_t>{-16777216, -65536, -65536}));
  EXPECT_EQ(AppSettings::GradientPositions, (std::vector<float>{0.0f, float(195.0 / 380), 1.0f}));
  EXPECT_EQ(SS::GetSetting("GradientEditor", "StrPosition"), "0,0.513157894736842");
  EXPECT_EQ(SS::GetSetting("GradientEditor", "StrColor"), "-16777216,-65536");
  EXPECT_EQ(SS::GetSetting("GradientEditor", "StrName"), "Black,White");
  EXPECT_EQ(SS::GetSetting("GradientEditor", "GradientNumber"), "14");
  EXPECT_EQ(SS::GetSetting("GradientEditor", "ViewStyle"), "1");
  EXPECT_EQ(SS::GetSetting("GradientEditor", "NameArray2"), "黑色,白色");
  EXPECT_EQ(SS::GetSetting("GradientEditor", "FormLeft"), std::to_string(editor->x() * 15));
  EXPECT_EQ(SS::GetSetting("GradientEditor", "FormTop"), std::to_string(editor->y() * 15));
  EXPECT_EQ(main.Previews, std::vector<bool>{false});

  // The next opening comes back where this one was left.
  editor.reset();
  Open();
  EXPECT_EQ(editor->pos(), QPoint(300, 200));
}

TEST_F(GradientEditorTest, EscapeAndCancelChangeNothing) {
  Open();
  ClickMark(100);
  Key(Position()->EditWindow(), Qt::Key_Escape, QString());
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(editor->result(), QDialog::Rejected);
  EXPECT_TRUE(SS::GetAllSettings("GradientEditor").empty());
  EXPECT_EQ(AppSettings::GradientColors, (std::vector<int32_t>{-16777216, -1}));
  EXPECT_TRUE(main.Previews.empty());
  editor.reset();
  Open();
  ClickMark(100);
  Button("CmdCancel")->click();
  EXPECT_TRUE(SS::GetAllSettings("GradientEditor").empty());
}

TEST_F(GradientEditorTest, StoredPlaceOffEveryScreenIsBroughtBack) {
  SS::SaveSetting("GradientEditor", "FormLeft", "150000000");
  SS::SaveSetting("GradientEditor", "FormTop", "-90000");
  Open();
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(room.contains(editor->frameGeometry())) << editor->x() << "," << editor->y();
}

TEST_F(GradientEditorTest, SamplingFromTheBar) {
  Open();
  ClickMark(100);  // a black stop selected at 100
  // Column 190 of the bar is stop column 195, half way from black (5) to white (385)...
  // but the black stop at 100 lies before it: (195 - 100) / 285 of the way to white.
  Release(Bar(), 190, 12, Qt::RightButton);
  EXPECT_EQ(editor->Stops()[1], Stop(100, 255, 85, 85, 85));
  EXPECT_EQ(static_cast<color_ui::SwatchLabel*>(Child<QWidget>("LblColor"))->Color(), platform::Rgb(85, 85, 85));
  Release(Bar(), 190, 25);  // below the bar: nothing
  Release(Bar(), 0, 0);     // column 5: the first stop's colour
  EXPECT_EQ(editor->Stops()[1], Stop(100, 255, 0, 0, 0));

  // Stops sharing a column give the first one's values, never a division by zero.
  SS::SaveSetting("GradientEditor", "StrColor", "-16777216,-1,-65536");
  SS::SaveSetting("GradientEditor", "StrPosition", "0.5,0.5,1");
  editor.reset();
  Open();
  ClickMark(385);  // selects the red stop
  ASSERT_EQ(editor->SelectedStop(), 2);
  Release(Bar(), 190, 12);
  EXPECT_EQ(editor->Stops()[2], Stop(385, 255, 0, 0, 0));
}

TEST_F(GradientEditorTest, StopColourFromThePickerAndTheMenu) {
  Open();
  picker.Result = platform::Rgb(10, 20, 30);
  Release(Child<QWidget>("LblColor"), 0, 0);  // no press: no click
  EXPECT_TRUE(picker.Starts.empty());
  Press(Child<QWidget>("LblColor"), 5, 5);
  Release(Child<QWidget>("LblColor"), 5, 5);
  ASSERT_EQ(picker.Starts.size(), 1u);
  EXPECT_EQ(picker.Starts[0], platform::Rgb(0, 0, 0));
  EXPECT_EQ(picker.Captions[0], QStringLiteral("选择色标颜色"));
  EXPECT_EQ(editor->Stops()[0], Stop(5, 255, 10, 20, 30));
  EXPECT_EQ(Name()->Text(), "Black,White");  // colour changes never rename

  picker.Answer = false;
  picker.Result = platform::Rgb(99, 99, 99);
  Press(Child<QWidget>("LblColor"), 5, 5);
  Release(Child<QWidget>("LblColor"), 5, 5);
  EXPECT_EQ(editor->Stops()[0], Stop(5, 255, 10, 20, 30));

  AppSettings::SystemBackColor = platform::Rgb(200, 100, 50);
  QMenu* menu = Child<QMenu>("Color");
  Release(Child<QWidget>("ImgColorMenu"), 4, 4);
  EXPECT_TRUE(menu->isVisible());
  Key(menu, Qt::Key_Escape, QString());  // closes the menu, not the editor
  EXPECT_TRUE(editor->isVisible());
  menu->actions()[1]->trigger();
  menu->hide();
  EXPECT_EQ(editor->Stops()[0], Stop(5, 255, 200, 100, 50));
}

TEST_F(GradientEditorTest, OpacityDropButtonAndSlider) {
  Open();
  QWidget* combo = Child<QWidget>("ImgCombo");
  QWidget* panel = Child<QWidget>("PicBack");
  auto* slider = Child<controls::Slider>("CmbSlider");
  EXPECT_EQ(combo->pos(), QPoint(116, 285));
  editor->SetPointerWindowProbe([combo] { return combo; });
  Hover(combo, 4, 4);
  EXPECT_TRUE(editor->ComboHot());
  Wait(250);
  EXPECT_TRUE(editor->ComboHot());  // still under the pointer
  editor->SetPointerWindowProbe([] { return nullptr; });
  Wait(250);
  EXPECT_FALSE(editor->ComboHot());

  // A quick click leaves the panel open, the slider under the button at the opacity.
  Opacity()->setText("40");  // a typed opacity: alpha 102
  now = 5000;
  Press(combo, 8, 8);
  now = 5150;
  Release(combo, 8, 8);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(slider->Value(), 40);
  EXPECT_EQ(panel->pos(), QPoint(86 + 30 + 8 - 13 - 40, 286 + 14 + 1));
  EXPECT_EQ(editor->Stops()[0].Alpha, 102);

  slider->SetValue(75);
  EXPECT_EQ(Opacity()->text(), QStringLiteral("75"));
  EXPECT_EQ(editor->Stops()[0].Alpha, 191);  // 75 * 255 / 100 = 191.25

  // A long press closes the panel on release.
  now = 9000;
  Press(combo, 8, 8);
  now = 9300;
  Release(combo, 8, 8);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(editor->ComboHot());
}

}  // namespace
}  // namespace gradient_editor_test
