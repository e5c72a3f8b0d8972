// The editors of the filter dialog without preview, driven by pointer events sent to
// their boxes: the shear curve, the fractal zoom box and type list, the bar-code place,
// the bar-code text check and the two label fonts.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "adjust/ui/picture_box.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "filterui/no_preview_fixture.h"

namespace {

using filterui::NoPreviewEntry;
using filterui::NoPreviewInputs;

std::vector<NoPreviewInputs>& Calls() {
  static std::vector<NoPreviewInputs> calls;
  return calls;
}

bool Record(CImage&, const NoPreviewInputs& in) {
  Calls().push_back(in);
  return true;
}

// The real catalogue; with `record` every run only records its values.
std::vector<NoPreviewEntry> Catalogue(bool record) {
  std::vector<NoPreviewEntry> out(filterui::NoPreviewCatalogue().begin(), filterui::NoPreviewCatalogue().end());
  if (record)
    for (NoPreviewEntry& e : out)
      if (!e.NeedsMap) e.Run = Record;
  return out;
}

void SendMouse(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPointF p) { SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
void Drag(QWidget* w, QPointF p) { SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
void Release(QWidget* w, QPointF p) { SendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

uint32_t Pixel(adjust_ui::PictureBox* box, int x, int y) { return box->Snapshot().pixel(x, y) & 0xFFFFFF; }

class EditorsTest : public test::NoPreviewDialogTest {
 public:
  void SetUp() override {
    NoPreviewDialogTest::SetUp();
    Calls().clear();
  }
  void TearDown() override {
    dlg.reset();
    filterui::SetFontDialogHook(nullptr);
    NoPreviewDialogTest::TearDown();
  }
  void Open(const char* key, bool record = true) {
    catalogue = Catalogue(record);
    NoPreviewDialogTest::Open(key);
  }
  adjust_ui::PictureBox* Box(const char* name) const { return Get<adjust_ui::PictureBox>(name); }
  std::vector<platform::Point> Points() const {
    const NoPreviewState& s = dlg->State();
    return {s.ShearPoints.begin() + 1, s.ShearPoints.begin() + 1 + s.ShearPointCount};
  }
  // With TL_SHOT_DIR set, the window as the screen shows it, for a look under a virtual
  // display (-platform xcb).
  void Shot(const char* name) const {
    const char* dir = std::getenv("TL_SHOT_DIR");
    if (!dir) return;
    QCoreApplication::processEvents();
    dlg->grab().save(QString::fromUtf8(dir) + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png"));
  }

};

using P = platform::Point;

// ---- the shear curve ----

TEST_F(EditorsTest, ShearPointsAreSelectedAddedMovedWithinTheirRowsAndDraggedOut) {
  Load(64, 64, 24);
  Open("Shear");
  auto* curve = Box("PicCurve");
  ASSERT_EQ(curve->size(), QSize(256, 256));
  EXPECT_EQ(Points(), (std::vector<P>{{127, 0}, {127, 255}}));

  // Row 3 is within 7 rows of point 1, which then moves sideways only.
  Press(curve, {200, 3});
  EXPECT_EQ(dlg->State().SelectedShearPoint, 1);
  Drag(curve, {190.4, 20});
  EXPECT_EQ(Points()[0], (P{117, 0}));
  EXPECT_TRUE(dlg->Debounce()->Pending());
  Release(curve, {190.4, 20});
  EXPECT_FALSE(dlg->Debounce()->Pending());  // the waiting run happened at the release
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls().back().ShearPoints, (std::vector<P>{{117, 0}, {127, 255}}));

  // A click that adds a point runs after the delay, so OK keeps what the document shows.
  Press(curve, {60, 100});
  Release(curve, {60, 100});
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls().back().ShearPoints, (std::vector<P>{{117, 0}, {60, 100}, {127, 255}}));
  Press(curve, {90, 104});
  EXPECT_EQ(dlg->State().SelectedShearPoint, 2);
  EXPECT_EQ(dlg->State().ShearPointCount, 3);
  // Upward it stops 4 rows below point 1; sideways it stops at the edge.
  Drag(curve, {-400, -300});
  EXPECT_EQ(Points()[1], (P{0, 4}));
  Drag(curve, {900, 5000});
  EXPECT_EQ(Points()[1], (P{255, 251}));
  // Let go left of the field: deleted; the first point only pins its x.
  Release(curve, {-3, 251});
  EXPECT_EQ(Points(), (std::vector<P>{{117, 0}, {127, 255}}));
  Press(curve, {10, 250});
  EXPECT_EQ(dlg->State().SelectedShearPoint, 2);
  Drag(curve, {-50, 250});
  Release(curve, {-50, 250});
  EXPECT_EQ(Points(), (std::vector<P>{{117, 0}, {67, 255}}));

  // Sixteen points: a press away from them all changes nothing.
  for (int32_t y = 16; y <= 224; y += 16) Press(curve, {100, double(y)});
  ASSERT_EQ(dlg->State().ShearPointCount, 16);
  const std::vector<P> full = Points();
  Shot("shear_curve");
  Press(curve, {30, 236});
  EXPECT_EQ(dlg->State().SelectedShearPoint, -1);
  Drag(curve, {40, 240});
  Release(curve, {-10, 240});
  EXPECT_EQ(Points(), full);
  // The reset puts the straight line back.
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(dlg.get(), &alt);
  dlg->Controls().CmdCancel->click();
  EXPECT_EQ(Points(), (std::vector<P>{{127, 0}, {127, 255}}));
  EXPECT_EQ(Calls().back().ShearPoints, Points());
}

TEST_F(EditorsTest, TheCurveIsTheNaturalSplineOverTheGridWithEveryRowFilled) {
  filterui::ShearCurveState s;
  filterui::ResetShearCurve(s);
  // Single precision leaves the upright line within a hair of column 127.
  for (int32_t r = -1; r <= 256; ++r) {
    ASSERT_NEAR(filterui::ShearValueAt(s, r), 127.0, 1e-4) << r;
    ASSERT_EQ(RoundHalfEven(filterui::ShearValueAt(s, r)), 127) << r;
  }

  s.ShearPoints = {{0, 0}, {127, 0}, {60, 100}, {200, 180}, {127, 255}};
  s.ShearPointCount = 4;
  filterui::ComputeShearValues(s);
  // A natural spline through the same points in exact arithmetic.
  const struct {
    int32_t Row;
    double X;
  } reference[] = {{1, 125.409876558935},  {37, 72.823195266160},  {50, 58.991920152091},
                   {99, 58.857083517110},  {140, 134.698098859316}, {179, 199.266154396388},
                   {181, 200.667290747782}, {220, 183.981242078580}, {254, 128.810161723701}};
  for (const auto& r : reference) EXPECT_NEAR(filterui::ShearValueAt(s, r.Row), r.X, 1.1e-5) << r.Row;
  for (const P p : {P{127, 0}, P{60, 100}, P{200, 180}, P{127, 255}})
    EXPECT_NEAR(filterui::ShearValueAt(s, p.Y), p.X, 1e-4);
  // Beyond the end points the rows keep the end values, never -1.
  EXPECT_EQ(filterui::ShearValueAt(s, -1), filterui::ShearValueAt(s, 0));
  EXPECT_EQ(filterui::ShearValueAt(s, 256), filterui::ShearValueAt(s, 255));

  Load(32, 32, 24);
  Open("Shear");
  auto* curve = Box("PicCurve");
  Press(curve, {60, 100});
  const uint32_t grid = 0xB4B4B4, black = 0;
  EXPECT_EQ(Pixel(curve, 27, 5), grid);
  EXPECT_EQ(Pixel(curve, 5, 227), grid);
  EXPECT_EQ(Pixel(curve, 26, 5), 0xFFFFFFu);
  // The selected point is a filled 5 x 5 square, the others outlined.
  EXPECT_EQ(Pixel(curve, 60, 100), black);
  EXPECT_EQ(Pixel(curve, 62, 102), black);
  EXPECT_EQ(Pixel(curve, 125, 254), black);
  EXPECT_EQ(Pixel(curve, 129, 253), black);
  EXPECT_EQ(Pixel(curve, 64, 40), 0xFFFFFFu);
  const NoPreviewState& st = dlg->State();
  for (int32_t r : {10, 100, 150, 240})
    EXPECT_EQ(Pixel(curve, RoundHalfEven(filterui::ShearValueAt(st, r)), r), black) << r;
}

// ---- the fractal zoom box ----

TEST(FractalZoom, TheBoxMapsThroughTheViewsOwnHalfExtents) {
  const struct {
    int32_t X0, Y0, X1, Y1, BoxW, BoxH, ImageW, ImageH;
    bool Zooms;
    filterui::FractalView After;
  } cases[] = {
      {25, 25, 75, 75, 100, 100, 100, 100, true, {-0.5, 0, 1}},
      {75, 75, 25, 25, 100, 100, 100, 100, true, {-0.5, 0, 1}},
      // A box centred a quarter down a 400 x 300 view: the half-height is 0.75 R.
      {25, 0, 75, 36, 100, 72, 400, 300, true, {-0.5, -0.75, 1}},
      {40, 40, 41, 90, 100, 100, 100, 100, false, {-0.5, 0, 2}},
      {40, 40, 40, 40, 100, 100, 100, 100, false, {-0.5, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X1);
    filterui::FractalView v = filterui::StartView(0);
    EXPECT_EQ(filterui::ZoomFractalView(v, 0, c.X0, c.Y0, c.X1, c.Y1, c.BoxW, c.BoxH, c.ImageW, c.ImageH), c.Zooms);
    EXPECT_DOUBLE_EQ(v.StartR, c.After.StartR);
    EXPECT_DOUBLE_EQ(v.StartI, c.After.StartI);
    EXPECT_DOUBLE_EQ(v.Radius, c.After.Radius);
  }
  // The Spider view starts at 0 and is drawn around -0.5, over -2.5 .. 1.5: the left
  // half's box is -2.5 .. -0.5, the middle one -1.5 .. 0.5.
  const struct {
    int32_t X0, X1;
    double StartR;
  } spider[] = {{0, 50, -1.5}, {25, 75, -0.5}, {50, 100, 0.5}};
  for (const auto& c : spider) {
    filterui::FractalView v = filterui::StartView(4);
    ASSERT_TRUE(filterui::ZoomFractalView(v, 4, c.X0, 25, c.X1, 75, 100, 100, 100, 100));
    EXPECT_DOUBLE_EQ(v.StartR, c.StartR) << c.X0;
    EXPECT_DOUBLE_EQ(v.Radius, 1) << c.X0;
  }
  // A box centred on 0 keeps its centre off the value drawn at -0.5.
  filterui::FractalView zero = filterui::StartView(4);
  ASSERT_TRUE(filterui::ZoomFractalView(zero, 4, 50, 25, 75, 75, 100, 100, 100, 100));
  EXPECT_NE(zero.StartR, 0.0);
  EXPECT_NEAR(zero.StartR, 0.0, 1e-300);
  // Other types take the centre as it stands.
  filterui::FractalView julia = filterui::StartView(3);
  ASSERT_TRUE(filterui::ZoomFractalView(julia, 3, 0, 25, 50, 75, 100, 100, 100, 100));
  EXPECT_DOUBLE_EQ(julia.StartR, -1);
  EXPECT_EQ(filterui::StartView(4).StartR, 0);
  EXPECT_EQ(filterui::StartView(0).StartR, -0.5);
  EXPECT_EQ(filterui::FractalBoxSize(0, 0), QSize(102, 102));
  EXPECT_EQ(filterui::FractalBoxSize(1, 1000), QSize(3, 102));
}

TEST_F(EditorsTest, DraggingABoxOnTheThumbnailZoomsAndATypeStartsAFreshView) {
  Load(50, 50, 24);
  Open("Fractal");
  auto* box = Box("PicFractal");
  ASSERT_EQ(box->size(), QSize(100, 100));
  const QImage thumb = box->Picture();
  ASSERT_FALSE(thumb.isNull());
  Press(box, {25, 25});
  Drag(box, {75.4, 75.4});
  EXPECT_EQ(Pixel(box, 50, 25), 0x0000FFu);  // the outline, in blue
  EXPECT_EQ(Pixel(box, 75, 60), 0x0000FFu);
  EXPECT_EQ(Pixel(box, 50, 50), thumb.pixel(50, 50) & 0xFFFFFF);
  Shot("fractal_zoom_box");
  Release(box, {75, 75});
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_DOUBLE_EQ(Calls().back().StartR, -0.5);
  EXPECT_DOUBLE_EQ(Calls().back().StartI, 0);
  EXPECT_DOUBLE_EQ(Calls().back().Radius, 1);

  // A release that no press on the box began, and a click without a box, zoom nothing.
  Release(box, {10, 10});
  SendMouse(box, QEvent::MouseButtonPress, {30, 30}, Qt::RightButton, Qt::RightButton);
  SendMouse(box, QEvent::MouseButtonRelease, {90, 90}, Qt::RightButton, Qt::NoButton);
  Press(box, {60, 60});
  Release(box, {60, 60});
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_DOUBLE_EQ(dlg->State().Radius, 1);

  // A type chosen in mid-drag starts its own view; the release then zooms nothing.
  auto* type = Get<controls::XpCombox>("CmbType");
  Press(box, {10, 10});
  Drag(box, {90, 20});
  type->SetListIndex(4);
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls().back().FractalType, 4);
  EXPECT_EQ(Calls().back().StartR, 0);
  EXPECT_EQ(Calls().back().Radius, 2);
  Drag(box, {95, 90});
  Release(box, {95, 90});
  EXPECT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Pixel(box, 50, 20), box->Picture().pixel(50, 20) & 0xFFFFFF);
  // The Spider view is drawn around -0.5: the box over its left half zooms to -1.5.
  Press(box, {0, 25});
  Drag(box, {50, 75});
  Release(box, {50, 75});
  ASSERT_EQ(Calls().size(), 4u);
  EXPECT_DOUBLE_EQ(Calls().back().StartR, -1.5);
  EXPECT_DOUBLE_EQ(Calls().back().Radius, 1);
}

TEST_F(EditorsTest, TheRealFractalZoomsIntoTheDocumentAndCancelPutsItBack) {
  for (const QSize size : {QSize(40, 30), QSize(1, 1)}) {
    SCOPED_TRACE(size.width());
    Load(size.width(), size.height(), 24);
    const std::vector<uint8_t> before = Bytes();
    Open("Fractal", false);
    const std::vector<uint8_t> start = Bytes();
    auto* box = Box("PicFractal");
    Press(box, {box->width() / 4.0, 2});
    Drag(box, {-500, 9000});
    Release(box, {box->width() * 0.75, box->height() - 2.0});
    if (size.width() > 1) {
      EXPECT_NE(Bytes(), start);
    }
    dlg->Controls().CmdCancel->click();
    EXPECT_EQ(Bytes(), before);
  }
}

// ---- the bar code ----

TEST(BarCodeText, EachSymbologyTakesItsOwnCharactersAndLengths) {
  std::array<std::string, 7> sets;
  for (size_t i = 0; i < sets.size(); ++i) sets[i] = std::string(filterui::kBarCodeSymbologies[i].Charset);
  const std::string digits = "本类条形码只支持如下字符：\r\n0123456789";
  const std::string code39 = "本类条形码只支持如下字符：\r\n0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  const std::string ean = "EAN13条形码中只可以表达12位数字的信息.", upc = "UPCA条形码中只可以表达11位数字的信息.";
  const struct {
    int32_t Row;
    std::string Text;
    std::string Message;  // empty: passes
  } cases[] = {
      {0, "693363020047", ""},
      {0, "6933630200479", ean},
      {0, "69336302004A", digits},
      {0, "69336302004712345A", digits},  // the letter before the length
      {0, "", ean},
      {1, "03600029145", ""},
      {1, "036000291452", upc},
      {1, "", upc},
      {2, "CODE-39 $1.5/+%", ""},
      {2, "aBC", code39},
      {2, "AB*C", code39},
      {3, "*X*", ""},  // Code 93 encodes "*" as data
      {3, "AB*", ""},
      {3, "ab*", code39 + "*"},
      {4, "1234", ""},
      {5, "12345", ""},  // the generator puts a 0 in front
      {6, "A1234B", ""},
      {6, "1234", ""},  // the generator adds start and stop
      {6, "12E", "本类条形码只支持如下字符：\r\n0123456789-$:/.+ABCD"},
      {2, "条码", code39},
      {4, std::string(80, '1'), ""},
      {4, std::string(81, '1'), "条形码中最多只可以表达80个字符的信息."},
      {2, std::string(100, 'a'), code39},  // the character first, then the length
  };
  for (int32_t row = 2; row <= 6; ++row) EXPECT_TRUE(filterui::CheckBarCodeText("", row, sets).Passed) << row;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const filterui::BarCodeTextCheck check = filterui::CheckBarCodeText(c.Text, c.Row, sets);
    EXPECT_EQ(check.Passed, c.Message.empty());
    EXPECT_EQ(check.Message, c.Message);
  }
  EXPECT_FALSE(filterui::CheckBarCodeText("1", 7, sets).Passed);
  EXPECT_FALSE(filterui::CheckBarCodeText("1", -1, sets).Passed);
}

TEST_F(EditorsTest, TheMarkerFollowsThePressWithinTheSquareAndTheReleaseRuns) {
  Load(200, 100, 24);
  Open("BarCode");
  auto* center = Box("PicCenter");
  ASSERT_EQ(center->size(), QSize(101, 101));
  EXPECT_FALSE(Get<QComboBox>("CmbBarCode")->isEditable());
  EXPECT_EQ(Get<QLineEdit>("TxtRemark")->text(), QStringLiteral("Dravn Tessaline 2.3"));
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls().back().X, 100);
  EXPECT_EQ(Calls().back().Y, 50);
  EXPECT_EQ(Pixel(center, 54, 50), 0xC00000u);  // the cross, in the marker colour
  EXPECT_EQ(Pixel(center, 55, 50), 0xFFFFFFu);  // the stroke leaves its end out
  EXPECT_EQ(Pixel(center, 50, 48), 0xC00000u);  // the circle

  // A press far outside is held to the square and shown at once.
  Press(center, {-40, 400});
  EXPECT_EQ(Pixel(center, 0, 100), 0xC00000u);
  EXPECT_EQ(Get<controls::TextBox>("TxtPosX")->Text(), "0");
  EXPECT_EQ(Get<controls::TextBox>("TxtPosY")->Text(), "100");
  EXPECT_EQ(Calls().size(), 1u);
  Drag(center, {25, 80});
  Release(center, {25, 80});
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls().back().X, 50);
  EXPECT_EQ(Calls().back().Y, 80);
  EXPECT_EQ(Get<controls::TextBox>("TxtPosX")->Text(), "25");
  Shot("bar_code_place");

  // Typing and choosing start no run; a refused text is said once a run comes.
  Get<QLineEdit>("TxtBarText")->setText(QStringLiteral("12345A"));
  Get<QComboBox>("CmbBarCode")->setCurrentIndex(2);
  EXPECT_EQ(Calls().size(), 2u);
  test::MessageBoxes().Clear();
  dlg->Controls().CmdRefresh->click();
  EXPECT_EQ(Calls().size(), 3u);
  Get<QComboBox>("CmbBarCode")->setCurrentIndex(1);
  dlg->Controls().CmdRefresh->click();
  EXPECT_EQ(Calls().size(), 3u);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const MessageBox::Request& box = test::MessageBoxes().Shown[0];
  EXPECT_EQ(box.Prompt, "本类条形码只支持如下字符：\r\n0123456789");
  EXPECT_EQ(box.Style & MessageBox::StyleIconMask, 0x10);
  EXPECT_EQ(box.Title, MessageBox::kDefaultTitle);

  // Code 93 takes "*" as data.
  Get<QLineEdit>("TxtBarText")->setText(QStringLiteral("AB*"));
  Get<QComboBox>("CmbBarCode")->setCurrentIndex(3);
  dlg->Controls().CmdRefresh->click();
  ASSERT_EQ(Calls().size(), 4u);
  EXPECT_EQ(Calls().back().CodeType, 3);
  EXPECT_EQ(Calls().back().Message, "AB*");
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
}

TEST_F(EditorsTest, TheLabelFontsComeFromTheFontDialogAndGoWithTheDialog) {
  Load(120, 80, 24);
  std::vector<std::string> answers = {"", "Times New Roman", "NoSuchFaceAnywhere"};
  std::vector<QWidget*> owners;
  filterui::SetFontDialogHook([&](QWidget* owner, platform::Font& font) {
    owners.push_back(owner);
    const std::string a = answers.front();
    answers.erase(answers.begin());
    font.Face.setPointSize(24);
    return a;
  });
  Open("BarCode");
  auto* label = Get<QPushButton>("CmdMessageFont");
  label->click();  // cancelled
  EXPECT_EQ(dlg->MessageFontHandle(), nullptr);
  label->click();
  const platform::FontHandle first = dlg->MessageFontHandle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Face.family(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(Calls().size(), 1u);  // choosing starts no run
  Get<QPushButton>("CmdRemarkText")->click();
  ASSERT_NE(dlg->RemarkFontHandle(), nullptr);
  EXPECT_EQ(dlg->RemarkFontHandle()->Face.pointSize(), 24);
  EXPECT_EQ(dlg->MessageFontHandle(), first);
  EXPECT_EQ(owners, std::vector<QWidget*>(3, dlg.get()));
  dlg->Controls().CmdRefresh->click();
  EXPECT_EQ(Calls().back().MesFont, first);
  EXPECT_EQ(Calls().back().DesFont, dlg->RemarkFontHandle());

  // The real generator with the chosen faces; a face that does not exist is substituted.
  dlg->Controls().CmdCancel->click();
  const std::vector<uint8_t> original = Bytes();
  Open("BarCode", false);
  answers = {"NoSuchFaceAnywhere", "Times New Roman"};
  Get<QPushButton>("CmdMessageFont")->click();
  Get<QPushButton>("CmdRemarkText")->click();
  const std::vector<uint8_t> defaultFaces = Bytes();
  dlg->Controls().CmdRefresh->click();
  const std::vector<uint8_t> chosenFaces = Bytes();
  EXPECT_NE(chosenFaces, defaultFaces);
  dlg->Controls().CmdOk->click();
  EXPECT_EQ(dlg->MessageFontHandle(), nullptr);
  EXPECT_EQ(dlg->RemarkFontHandle(), nullptr);
  EXPECT_EQ(canvas->History().HistoryTop(), 1);
  EXPECT_EQ(Bytes(), chosenFaces);
  canvas->Undo();
  EXPECT_EQ(Bytes(), original);
}

TEST_F(EditorsTest, TheDrawnEan13ReadsBackWithItsCheckDigit) {
  const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  if (reader.isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
  Load(360, 200, 24);
  CImage& img = *canvas->Cimg;
  std::fill(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height(), uint8_t(255));
  Open("BarCode", false);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("code.png"));
  QImage shot(img.Pointer(), img.Width(), img.Height(), img.Stride(), QImage::Format_BGR888);
  ASSERT_TRUE(shot.save(file));
  QProcess zbar;
  zbar.start(reader, {QStringLiteral("-q"), QStringLiteral("--raw"), file});
  ASSERT_TRUE(zbar.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QStringLiteral("6933630200479"));
}

TEST_F(EditorsTest, AHugeTextIsRefusedWithoutDrawing) {
  Load(64, 48, 24);
  const std::vector<uint8_t> before = Bytes();
  Open("BarCode", false);
  Get<QLineEdit>("TxtBarText")->setText(QString(100000, QLatin1Char('7')));
  // At the widest bars a code this long would need a bitmap of some 600 MB: every
  // symbology refuses it by its length, and the document shows itself as it was.
  Get<controls::TextBox>("TxtThinBarWidth")->SetText("9");
  Get<controls::TextBox>("TxtRatio")->SetText("5");
  Get<controls::TextBox>("TxtBarHeight")->SetText("200");
  test::MessageBoxes().Clear();
  for (int row : {0, 1, 2, 3, 4, 5, 6}) {
    Get<QComboBox>("CmbBarCode")->setCurrentIndex(row);
    dlg->Controls().CmdRefresh->click();
    EXPECT_EQ(Bytes(), before) << row;
  }
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 7u);
  EXPECT_EQ(test::MessageBoxes().Shown[6].Prompt, "条形码中最多只可以表达80个字符的信息.");
  // The longest text it takes draws at once.
  Get<QLineEdit>("TxtBarText")->setText(QString(80, QLatin1Char('7')));
  dlg->Controls().CmdRefresh->click();
  EXPECT_NE(Bytes(), before);
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 7u);
  dlg->Controls().CmdCancel->click();
  EXPECT_EQ(Bytes(), before);
}

}  // namespace
