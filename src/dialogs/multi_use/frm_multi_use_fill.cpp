// The fill page: a colour or the tiled pattern through a blend mode and an opacity.
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/common_dialog.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "dialogs/multi_use/page_widgets.h"
#include "formats/utility_codecs.h"
#include "image/cimage.h"
#include "platform/io/file_bytes.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"

namespace SS = platform::SettingsStore;
using namespace multi_use;

namespace {

// Fills the document's image with one colour or a tiled pattern, through a blend mode, an opacity
// and an optional keeping of transparent areas. SetUpFill loads the stored choices into the
// controls and adapts them to the image's pixel format. The handlers then keep customColor_ and
// pattern_ current while the user works, and RunFill reads the controls, changes image_ by one
// operation and stores the choices. The lists' row numbers are shared between these steps and the
// settings, so the order of the list entries matters.
constexpr const char* kSection = "FillSetting";
// Positions in the content list of BuildFillPage, its empty separator rows included: 颜色... is row
// 2, row 3 is a separator, and 图案 is row 4. Inserting an entry shifts these, the cases in RunFill
// and the meaning of stored numbers.
constexpr int32_t kPatternRow = 4, kCustomColorRow = 2;
// Rows of the blend list a grey image cannot take: they need colour.
constexpr int32_t kColourBlendRows[] = {7, 13, 28, 29, 30, 31};
// The empty entries of the blend list, counted from 0: 正常 and 溶解 are 0 and 1, so the first
// separator is 2.
constexpr int32_t kBlendSeparators[] = {2, 8, 14, 22, 27};

// The built-in pattern, or an empty image when the resource is missing.
CImagePtr BuiltInPattern() {
  CImagePtr img = Utility::GdipImageFromBytes(platform::Resources::Load("Texture", "FillPattern"));
  return img ? img : CImage::New();
}

QPixmap PatternPixmap(const std::vector<uint8_t>& bytes) {
  QPixmap pixmap;
  // Bytes that cannot be decoded leave the pixmap null, which BuildFillPage tests for before it
  // makes a cursor.
  pixmap.loadFromData(bytes.data(), uint(bytes.size()));
  return pixmap;
}

}  // namespace

void FrmMultiUse::BuildFillPage(QWidget* panel) {
  MakeGroup(panel, QStringLiteral("内容"), QRect(8, 10, 206, 72));
  MakeLabel(panel, QStringLiteral("使用(&U)："), QRect(16, 24, 64, 20));
  ui_.CmbFillContent = MakeList(panel, QRect(80, 22, 124, 22),
                                {"前景色", "背景色", "颜色...", "", "图案", "", "黑色", "50%灰色", "白色"});
  ui_.LblPattern = MakeLabel(panel, QStringLiteral("自定图案："), QRect(16, 52, 64, 20));
  ui_.ImagePattern = MakeLabel(panel, QString(), QRect(80, 50, 25, 25));
  ui_.ImagePattern->setFrameStyle(QFrame::Box | QFrame::Plain);
  ui_.ImagePattern->setScaledContents(true);
  ui_.ImagePattern->setCursor(Qt::PointingHandCursor);
  // The picture answers only while the pattern row is chosen; SetUpFill and OnFillContentClick
  // switch it.
  ui_.ImagePattern->setEnabled(false);

  MakeGroup(panel, QStringLiteral("混合"), QRect(8, 96, 206, 112));
  MakeLabel(panel, QStringLiteral("混合(&M)："), QRect(16, 112, 64, 20));
  ui_.CmbBlendMode = MakeList(panel, QRect(80, 110, 124, 22),
                              {"正常", "溶解", "", "变暗", "正片叠底", "颜色加深", "线性加深", "深色",
                               "", "变亮", "滤色", "颜色减淡", "线性减淡", "浅色", "", "叠加",
                               "柔光", "强光", "亮光", "线性光", "点光", "实色混合", "", "差值",
                               "排除", "减去", "划分", "", "色相", "饱和度", "颜色", "明度"});
  ui_.LblOpacity = MakeLabel(panel, QStringLiteral("不透明度："), QRect(16, 144, 64, 20));
  ui_.LblOpacity->setToolTip(QStringLiteral("不透明度"));
  {
    const std::vector<uint8_t> bytes = platform::Resources::Load("Cursor", "HandTwoArrows");
    const QPixmap hand = PatternPixmap(bytes);
    // Without a decoded picture the label keeps its ordinary cursor. The hot spot is 15, 15 in the
    // picture.
    if (!hand.isNull()) ui_.LblOpacity->setCursor(QCursor(hand, 15, 15));
  }
  ui_.TxtOpacity = MakeNumberBox(panel, QRect(80, 142, 48, 21), 1, 100, 3);
  MakeLabel(panel, QStringLiteral("%"), QRect(132, 144, 16, 20));
  ui_.ChkPreserveOpacity = MakeCheck(panel, QStringLiteral("保留透明区域(&P)"), QRect(16, 174, 180, 22));

  connect(ui_.CmbFillContent, &controls::XpCombox::Click, this, &FrmMultiUse::OnFillContentClick);
  connect(ui_.TxtOpacity, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { WheelStep(*ui_.TxtOpacity, uintptr_t(w)); });
}

void FrmMultiUse::SetUpFill() {
  // With a stored row 2, a Click raised while the list is being set would otherwise open the
  // colour picker during opening.
  pageReady_ = false;
  // Every opening starts with the built-in pattern.
  pattern_ = BuiltInPattern();
  // The label shows its own decoding of the same bytes, so the pixmap and pattern_ have to change
  // together, as they do in OnPatternClick.
  ui_.ImagePattern->setPixmap(PatternPixmap(platform::Resources::Load("Texture", "FillPattern")));
  // Rows 3 and 5 are separators. A stored 3, 5, 9 or plain text all end at row 0, the foreground
  // colour.
  const auto choosable = [](int32_t row) { return row != 3 && row != 5; };
  const std::optional<int32_t> content = StoredNumber(SS::GetSetting(kSection, "FillContent", "0"), 0, 8);
  ui_.CmbFillContent->SetListIndex(content && choosable(*content) ? *content : 0);
  // OnFillContentClick returns early during set-up, so the picture's state is set here.
  ui_.ImagePattern->setEnabled(ui_.CmbFillContent->ListIndex() == kPatternRow);

  int32_t blend = StoredNumber(SS::GetSetting(kSection, "BlendMode", "0"), 0, 31).value_or(0);
  // A stored separator row is no blend mode and falls back to row 0.
  for (int32_t separator : kBlendSeparators)
    if (blend == separator) blend = 0;
  const bool grey = image_->PixelFormat() == PixelFormat8bppGray;
  for (int32_t row : kColourBlendRows) {
    // Sets both states, not just the disabling, because the same window can next open on a colour
    // document. On a grey one a stored row 28 also falls back to 0.
    SetRowEnabled(*ui_.CmbBlendMode, row, !grey);
    if (grey && blend == row) blend = 0;
  }
  ui_.CmbBlendMode->SetListIndex(blend);

  const std::optional<int32_t> opacity = StoredNumber(SS::GetSetting(kSection, "Opacity", "100"), 1, 100);
  ui_.TxtOpacity->SetText(std::to_string(opacity.value_or(100)));
  ui_.TxtOpacity->SetTag(ui_.TxtOpacity->Text());

  const std::optional<int32_t> preserve = StoredNumber(SS::GetSetting(kSection, "PreserveOpacity", "0"), 0, 1);
  ui_.ChkPreserveOpacity->setChecked(preserve.value_or(0) == 1);
  const bool argb = image_->PixelFormat() == PixelFormat32bppARGB;
  ui_.ChkPreserveOpacity->setEnabled(argb);
  // A disabled check box still reports its tick, so it is cleared here to make RunFill pass false
  // for images without alpha.
  if (!argb) ui_.ChkPreserveOpacity->setChecked(false);
  // Ends a drag that was still going when the window last closed.
  dragging_ = false;
  pageReady_ = true;
}

void FrmMultiUse::OnFillContentClick() {
  if (!pageReady_) return;
  const bool pattern = ui_.CmbFillContent->ListIndex() == kPatternRow;
  ui_.LblPattern->setEnabled(pattern);
  ui_.ImagePattern->setEnabled(pattern);
  // Choosing the colour row opens the picker at once. A cancel leaves the row chosen, and RunFill
  // then uses the colour already held, which is 0 (black) until one is picked.
  if (ui_.CmbFillContent->ListIndex() == kCustomColorRow) {
    COLORREF picked = customColor_;
    // A cancelled picker keeps the colour it started with.
    if (services_.PickColor(this, customColor_, QStringLiteral("拾色器"), picked)) customColor_ = picked;
  }
}

void FrmMultiUse::OnPatternClick() {
  std::string filter = "所有支持的图像|*.bmp;*.BMP;*.jpg;*.JPG|BMP图像|*.bmp;*.BMP|JPG图像|*.jpg;*.JPG";
  int32_t filterIndex = 1;
  const std::string path = CommonDialog::ShowFileDialog(this, "", "", filter, filterIndex, "打开", true);
  if (path.empty()) return;
  FileBytes file;
  if (!ReadFileBytes(path, WholeFileLimit(), file)) return;
  // Both decoders below take a vector, so the file's bytes are copied into one.
  const std::vector<uint8_t> bytes(file.Begin(), file.Begin() + file.Size);
  // A file that cannot be read as a picture leaves the pattern as it was.
  CImagePtr img = Utility::GdipImageFromBytes(bytes);
  if (!img || !img->Pointer() || img->Width() <= 0 || img->Height() <= 0) return;
  // Reached only after the read and the decoding succeeded. The choice lasts until the next
  // SetUpFill puts the built-in pattern back.
  pattern_ = img;
  QPixmap shown = PatternPixmap(bytes);
  ui_.ImagePattern->setPixmap(shown);
}

void FrmMultiUse::OpacityDrag(QEvent* event) {
  // The cast comes before any look at the type, so the caller must pass mouse events only.
  auto* mouse = static_cast<QMouseEvent*>(event);
  // Adds the label's own position: with the label at 16, a press 10 pixels inside it counts as 26.
  const int32_t x = int32_t(mouse->position().x() + ui_.LblOpacity->x());
  // The range is wider than the box's bounds, so a half-typed 0 or 250 still counts as a value; an
  // empty box gives none.
  const std::optional<int32_t> value = StoredNumber(ui_.TxtOpacity->Text(), 0, 999);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) return;
      dragging_ = true;
      pressX_ = x;
      pressValue_ = value;
      break;
    case QEvent::MouseMove:
      if (!dragging_ || !value) return;
      // A box emptied at the press starts counting from the first move that has a value.
      if (!pressValue_) {
        pressValue_ = value;
        pressX_ = x;
      }
      // Each move is worked out from the press position and value, not from the move before, so
      // rounding does not add up along the drag.
      ui_.TxtOpacity->SetText(std::to_string(DraggedOpacity(*pressValue_, pressX_, x, int32_t(ui_.TxtOpacity->Min()),
                                                            int32_t(ui_.TxtOpacity->Max()))));
      break;
    // Whatever is neither a press nor a move, such as the release, ends the drag.
    default:
      dragging_ = false;
      break;
  }
}

void FrmMultiUse::RunFill() {
  const int32_t content = ui_.CmbFillContent->ListIndex();
  const std::string opacityText = ui_.TxtOpacity->Text();
  // An empty or out-of-range text counts as 100 percent.
  const uint8_t opacity = OpacityByte(StoredNumber(opacityText, 1, 100).value_or(100));
  const int32_t blend = ui_.CmbBlendMode->ListIndex();
  const bool preserve = ui_.ChkPreserveOpacity->isChecked();
  if (content == kPatternRow) {
    // ChangeToRGB24Mode alters the image it is called on, so a copy is converted and pattern_
    // stays as loaded.
    CImagePtr tile = pattern_ ? pattern_->CloneImage() : nullptr;
    // Without a usable copy nothing is filled, yet the choices below are still stored.
    if (tile && tile->Pointer()) {
      tile->ChangeToRGB24Mode(0xFFFFFF, false);
      image_->FillWithPattern(*tile, opacity, blend, preserve);
      tile->DisposeResource();
    }
  } else {
    // Row 0 and any row without a case below use the foreground colour.
    COLORREF color = AppSettings::SystemForeColor;
    switch (content) {
      case 1: color = AppSettings::SystemBackColor; break;
      case kCustomColorRow: color = customColor_; break;
      case 6: color = 0; break;
      case 7: color = 0x7F7F7F; break;
      case 8: color = 0xFFFFFF; break;
      default: break;
    }
    image_->FillWithColor(color, opacity, blend, preserve);
  }
  SS::Batch batch;
  SS::SaveSetting(kSection, "FillContent", std::to_string(content));
  SS::SaveSetting(kSection, "BlendMode", std::to_string(blend));
  // Stored as typed; SetUpFill checks the range when it reads the text back.
  SS::SaveSetting(kSection, "Opacity", opacityText);
  SS::SaveSetting(kSection, "PreserveOpacity", preserve ? "1" : "0");
}
