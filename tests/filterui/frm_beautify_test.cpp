// The retouch window under the offscreen platform with synthetic pointer and key input:
// each tool's set-up, strokes with every way out, the one step of OK and its undo, the
// brush and eraser switch, the liquefy keys, and the far ends of the zoom.
#include <gtest/gtest.h>

#include <cmath>

#include <QCloseEvent>
#include <QDir>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "controls/slider.h"
#include "controls/tool_button.h"
#include "filterui/filter_state.h"
#include "filterui/retouch/frm_beautify.h"
#include "filterui/retouch/retouch_picture.h"
#include "image/cimage.h"
#include "image/image_events.h"
#include "image/pixel_format.h"
#include "platform/memory_status.h"
#include "view/canvas_fixture.h"

namespace {

constexpr const char* kKeys[] = {"SmoothSkin", "VirBlurByHandle", "VirBlurByShape", "LocalColorize",
                                 "LocalMasic", "ChangeEye",       "ThinFace",       "Liquefaction"};

// The outer steps the document announces, by name and kind.
struct StepLog : IImageEvents {
  std::vector<std::pair<std::string, int32_t>> Ends;
  void ProgressStart(bool, const std::string&, int32_t) override {}
  void ProgressEnd(bool inner, const std::string& name, int32_t kind, const std::string&) override {
    if (!inner) Ends.push_back({name, kind});
  }
};

class BeautifyTest : public test::CanvasTest {
 public:
  void TearDown() override {
    win.reset();
    CanvasTest::TearDown();
  }
  void Document(int32_t w, int32_t h) {
    Load(w, h, 24);
    before = Bytes();
  }
  void Open(const char* key) {
    FilterState::CurrentFilterKey = key;
    win = std::make_unique<FrmBeautify>(*canvas);
    ASSERT_TRUE(win->Load());
    win->show();
  }
  std::vector<uint8_t> Bytes() const {
    const CImage& img = *canvas->Cimg;
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  // The window point of an image point.
  QPoint At(int32_t x, int32_t y) const {
    const retouch::ViewGeometry& g = win->Geometry();
    return QPoint(int(x * g.Zoom - g.X.Scroll + g.X.Offset), int(y * g.Zoom - g.Y.Scroll + g.Y.Offset));
  }
  // A press, a drag over the picture and a release.
  void Stroke() {
    QWidget* pic = win->Picture();
    test::SendMouse(pic, QEvent::MouseMove, At(30, 30), Qt::NoButton, Qt::NoButton);
    test::Press(pic, At(30, 30));
    test::Drag(pic, At(60, 40));
    test::Drag(pic, At(90, 50));
    test::Release(pic, At(90, 50));
  }

  std::unique_ptr<FrmBeautify> win;
  std::vector<uint8_t> before;
};

TEST_F(BeautifyTest, EachToolSetsItselfUpFromItsKey) {
  struct Want {
    const char* Key;
    const char* Caption;
    int32_t Radius, Strength;
    bool Strip;
  };
  const Want wants[] = {{"SmoothSkin", "磨皮祛痘", 50, 10, false},    {"VirBlurByHandle", "手动涂抹", 50, 10, false},
                        {"VirBlurByShape", "形状虚化", 0, 5, false},   {"LocalColorize", "局部彩色笔", 50, 0, false},
                        {"LocalMasic", "局部马赛克", 50, 10, false},   {"ChangeEye", "眼睛缩放", 50, 20, false},
                        {"ThinFace", "瘦脸瘦身", 100, 100, false},     {"Liquefaction", "液化", 100, 100, true}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.Key);
    Document(120, 90);
    Open(w.Key);
    EXPECT_EQ(win->windowTitle().toStdString(), w.Caption);
    EXPECT_FALSE(win->Hint()->text().isEmpty());
    EXPECT_EQ(win->BrushRadius(), w.Radius);
    EXPECT_EQ(win->BrushStrength(), w.Strength);
    EXPECT_EQ(win->ToolStrip()->isVisible(), w.Strip);
    EXPECT_EQ(win->ResetButton()->isVisible(), std::string(w.Key) != "VirBlurByShape");
    // Small pictures show at 100 %, centred, the slider on the 100 % step.
    EXPECT_EQ(win->Geometry().Zoom, 1.0);
    EXPECT_EQ(win->ZoomSlider()->Value(), win->ZoomTable().OneIndex);
    EXPECT_EQ(win->Geometry().X.Offset, (win->Picture()->width() - 120) / 2);
    EXPECT_FALSE(canvas->NeedWriteToHistory());
    win->reject();
    EXPECT_TRUE(canvas->NeedWriteToHistory());
  }
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  // The shape blur's ranges: a quarter and three eighths of the shorter side.
  Document(400, 300);
  Open("VirBlurByShape");
  EXPECT_EQ(win->FocusRange(), 75);
  EXPECT_EQ(win->GradientRange(), 112);  // 112.5, halves to even
  // No tool of the key: nothing opens.
  FilterState::CurrentFilterKey = "GuassBlur";
  FrmBeautify none(*canvas);
  EXPECT_FALSE(none.Load());
}

TEST_F(BeautifyTest, EveryWayOutAfterStrokesLeavesTheDocumentAsItWas) {
  int way = 0;
  for (const char* key : kKeys)
    for (int k = 0; k < 3; ++k, ++way) {
      SCOPED_TRACE(std::string(key) + " way " + std::to_string(k));
      Document(120, 90);
      const int32_t steps = Steps();
      Open(key);
      Stroke();
      if (std::string(key) != "VirBlurByShape") {
        EXPECT_EQ(win->Picture()->cursor().shape(), Qt::BlankCursor);
      }
      EXPECT_NE(Bytes(), before);
      if (k == 0) win->CancelButton()->click();
      if (k == 1) test::Key(win->Picture(), Qt::Key_Escape, "\x1b");
      if (k == 2) win->close();
      EXPECT_FALSE(win->isVisible());
      EXPECT_EQ(Bytes(), before);
      EXPECT_EQ(Steps(), steps);
      EXPECT_FALSE(win->Picture()->testAttribute(Qt::WA_SetCursor));
      win.reset();
    }
}

TEST_F(BeautifyTest, OkRecordsOneCommitStepThatUndoRestores) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    Document(120, 90);
    StepLog log;
    canvas->Cimg->AddListener(&log);
    const int32_t steps = Steps();
    Open(key);
    Stroke();
    const std::vector<uint8_t> shown = Bytes();
    win->OkButton()->click();
    EXPECT_EQ(Bytes(), shown);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(log.Ends.size(), 1u);
    EXPECT_EQ(log.Ends[0].first, FrmBeautify::CaptionOf(win->CurrentTool()));
    EXPECT_EQ(log.Ends[0].second, ChangeKind::Commit);
    canvas->Cimg->RemoveListener(&log);
    canvas->Undo();
    EXPECT_EQ(Bytes(), before);
    win.reset();
  }
  // OK without a stroke still records the step: for the hand blur the blurred picture.
  Document(120, 90);
  const int32_t steps = Steps();
  Open("VirBlurByHandle");
  win->OkButton()->click();
  EXPECT_NE(Bytes(), before);
  EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(BeautifyTest, SwitchingBrushAndEraserChangesNoPixelAndTheEraserPaintsBack) {
  for (const char* key : {"SmoothSkin", "LocalColorize", "LocalMasic", "VirBlurByHandle"}) {
    SCOPED_TRACE(key);
    Document(120, 90);
    Open(key);
    const std::vector<uint8_t> ground = Bytes();
    Stroke();
    const std::vector<uint8_t> painted = Bytes();
    ASSERT_NE(painted, ground);
    win->WorkingMode(1)->click();
    EXPECT_EQ(win->ToolMode(), 1);
    EXPECT_EQ(Bytes(), painted);
    win->WorkingMode(0)->click();
    EXPECT_EQ(Bytes(), painted);
    // The eraser over the stroke brings the ground back there.
    win->WorkingMode(1)->click();
    Stroke();
    const CImage& img = *canvas->Cimg;
    const int64_t at = int64_t(40) * img.Stride() + 60 * 3;
    EXPECT_NEAR(Bytes()[size_t(at)], ground[size_t(at)], 2);
    win->ResetButton()->click();
    EXPECT_EQ(Bytes(), ground);
    win->reject();
  }
}

TEST_F(BeautifyTest, TheLetterKeysChooseLiquefyToolsOnlyInTheWarpTools) {
  const std::pair<int, int32_t> keys[] = {{Qt::Key_R, 1}, {Qt::Key_C, 2}, {Qt::Key_A, 3},
                                          {Qt::Key_S, 5}, {Qt::Key_B, 6}, {Qt::Key_W, 0}};
  for (const char* key : {"Liquefaction", "ThinFace", "SmoothSkin"}) {
    SCOPED_TRACE(key);
    Document(120, 90);
    Open(key);
    const bool warp = std::string(key) != "SmoothSkin";
    for (const auto& [k, tool] : keys) {
      test::Key(win->Picture(), k, QString());
      EXPECT_EQ(win->ToolMode(), warp ? tool : 0);
      if (warp) {
        EXPECT_EQ(win->LiquefyButton(tool)->ButtonState(), controls::ToolButtonState::Selected);
      }
    }
    win->reject();
  }
  // A press tool acts at the pointer: the bloat moves pixels around the centre.
  Document(120, 90);
  Open("Liquefaction");
  win->LiquefyButton(5)->Click();
  EXPECT_EQ(win->ToolMode(), 5);
  test::Press(win->Picture(), At(60, 45));
  test::Drag(win->Picture(), At(61, 45));
  test::Release(win->Picture(), At(61, 45));
  EXPECT_NE(Bytes(), before);
  win->reject();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(BeautifyTest, TheToolStripShowsWhichToolIsChosen) {
  Document(120, 90);
  Open("Liquefaction");
  win->show();
  // The chosen button is drawn sunken, its neighbours flat: the faces differ at the top
  // left corner (the shadow line) and the picture sits a pixel lower.
  auto face = [&](int i) { return win->LiquefyButton(i)->grab().toImage(); };
  const QImage chosen = face(0), other = face(1);
  EXPECT_NE(chosen.pixelColor(0, 0), other.pixelColor(0, 0));
  EXPECT_EQ(chosen.pixelColor(0, 0), QColor(128, 128, 128));
  win->LiquefyButton(5)->Click();
  EXPECT_EQ(face(5).pixelColor(0, 0), QColor(128, 128, 128));
  EXPECT_EQ(face(0).pixelColor(0, 0), other.pixelColor(0, 0));
  win->reject();
}

TEST_F(BeautifyTest, FarInputsStayInsideThePictureAndTheZoomRange) {
  // A one-pixel picture, strokes off the picture, both ends of the zoom.
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    Document(1, 1);
    Open(key);
    QWidget* pic = win->Picture();
    test::Press(pic, QPoint(-50, -50));
    test::Drag(pic, QPoint(5000, 3000));
    test::Drag(pic, At(0, 0));
    test::Release(pic, At(0, 0));
    for (int v : {0, 100, 37}) {
      win->ZoomSlider()->SetValue(v);
      EXPECT_GE(win->Geometry().Zoom, 0.02);
      EXPECT_LE(win->Geometry().Zoom, 20.0);
    }
    win->OkButton()->click();
    win.reset();
  }
  Document(900, 700);
  Open("ThinFace");
  win->ZoomSlider()->SetValue(100);
  EXPECT_EQ(win->Geometry().Zoom, 20.0);
  EXPECT_TRUE(win->Geometry().X.Bar.Enabled);
  test::Press(win->Picture(), QPoint(10, 10));
  test::Drag(win->Picture(), QPoint(400, 300));
  win->ZoomSlider()->SetValue(0);
  test::Drag(win->Picture(), QPoint(20, 20));
  test::Release(win->Picture(), QPoint(20, 20));
  EXPECT_EQ(win->Geometry().Zoom, win->ZoomTable().Table[0]);
  win->reject();
  EXPECT_EQ(Bytes(), before);
}

// The view after a stroke: grey around a small picture, the white outline at the pointer
// (the shape blur's focus circle where the drag left it). With TL_SHOT_DIR set each
// window is also saved there as a picture, to be looked at.
TEST_F(BeautifyTest, TheViewShowsThePictureOnGreyWithTheToolsOutline) {
  const QString shots = qEnvironmentVariable("TL_SHOT_DIR");
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    Document(160, 120);
    Open(key);
    test::SendMouse(win->Picture(), QEvent::MouseMove, At(80, 60), Qt::NoButton, Qt::NoButton);
    Stroke();
    test::SendMouse(win->Picture(), QEvent::MouseMove, At(80, 60), Qt::NoButton, Qt::NoButton);
    const QImage& view = win->ViewImage();
    EXPECT_EQ(view.pixelColor(0, 0), QColor(192, 192, 192));
    const bool shape = std::string(key) == "VirBlurByShape";
    // A point on the outline circle: the radius right of the pointer (or of the focus).
    const QPoint centre = shape ? At(90, 50) : At(80, 60);
    const int r = int(std::lround((shape ? win->FocusRange() : win->BrushRadius()) * win->Geometry().Zoom));
    int white = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) white += view.pixelColor(centre.x() + r + dx, centre.y() + dy) == Qt::white;
    EXPECT_GT(white, 0);
    if (!shots.isEmpty()) win->grab().save(QDir(shots).filePath(QStringLiteral("retouch_%1.png").arg(key)));
    win->reject();
  }
}

TEST_F(BeautifyTest, WithoutTheMemoryForItsLayersTheWindowSaysSoAndDoesNotOpen) {
  for (const char* key : {"SmoothSkin", "Liquefaction"}) {
    SCOPED_TRACE(key);
    Document(120, 90);
    test::MessageBoxes().Clear();
    // Enough for the copy of the picture, not for the fields or the effect layer.
    platform::SetAvailableMemoryForTests(int64_t(canvas->Cimg->Stride()) * 90 + 100);
    FilterState::CurrentFilterKey = key;
    FrmBeautify w(*canvas);
    EXPECT_FALSE(w.Load());
    platform::SetAvailableMemoryForTests(-1);
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
              std::string("不能完成\"\"") + FrmBeautify::CaptionOf(w.CurrentTool()) + "\"\"命令,因为内存不足.");
    EXPECT_TRUE(canvas->NeedWriteToHistory());
    EXPECT_EQ(Bytes(), before);
  }
}

}  // namespace
