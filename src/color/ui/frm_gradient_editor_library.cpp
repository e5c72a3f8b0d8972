// The gradient editor's library: its view, the menus "预设" and "渐变列表", the
// built-in sets and the .Grd files.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include "color/grd_file.h"
#include "color/system_colors.h"
#include "color/ui/color_picker_surfaces.h"
#include "controls/text_box.h"
#include "dialogs/common_dialog.h"
#include "color/ui/frm_gradient_editor.h"
#include "color/ui/gradient_editor_pictures.h"
#include "settings/app_settings.h"
#include "platform/message_box.h"
#include "base/pixel_math.h"
#include "image/utility_drawing.h"
#include "platform/gp_gradient_brush.h"

namespace gradient_editor {

namespace {

namespace View = GradientLibraryView;

// The checkerboard tiles behind the swatches of kinds 1, 2, 3 and 4.
constexpr int32_t kTileSizes[4] = {29, 59, 17, 31};

// Returns a new 24 bit bitmap owned by the caller. The bitmap is deselected before it is handed
// over, so the local device context no longer refers to it when it is destroyed.
std::unique_ptr<platform::DibSection> Checkerboard(int32_t width, int32_t height) {
  std::unique_ptr<platform::DibSection> section = platform::DibSection::Create(width, height, 24);
  platform::Dc dc;
  dc.Select(section.get());
  Utility::DrawCheckBoard(dc, width, height, AppSettings::CheckBoardSize, AppSettings::CheckBoardFirstColor,
                          AppSettings::CheckBoardSecondColor);
  dc.Select(nullptr);
  return section;
}

COLORREF FaceRef() {
  const QColor c = GradientEditorPictures::FaceColor();
  return platform::Rgb(c.red(), c.green(), c.blue());
}

// The files the dialog lists: the extension in any case, since names on this system
// are case-sensitive.
constexpr const char* kGrdFilter = "渐变|*.Grd;*.grd;*.GRD";

}  // namespace

// Needs the controls to exist, because the library bitmap takes its size from picPreset_. barBack_
// stays a clean checkerboard that DrawGradientBar copies into barSection_ before each drawing;
// presetSection_ is where the library view is composed.
void FrmGradientEditor::PaintTiles() {
  barBack_ = Checkerboard(GradientStops::kBarWidth, 25);
  barSection_ = platform::DibSection::Create(GradientStops::kBarWidth, 25, 24);
  for (size_t k = 0; k < tiles_.size(); ++k) tiles_[k] = Checkerboard(kTileSizes[k], kTileSizes[k]);
  presetSection_ = platform::DibSection::Create(picPreset_->width(), picPreset_->height(), 24);
}

// ---- the scroll bar's hook ----

void FrmGradientEditor::After(platform::LRESULT&, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
                              platform::LPARAM) {
  // Only wheel messages of the hooked scroll bar count. The wheel distance sits in the upper 16
  // bits of wParam, so the sign of the low 32 bits gives the direction whatever key flags are set
  // below. A message moves one step however large its distance is.
  if (hWnd != scrollHook_.hWnd() || uMsg != platform::WM_MOUSEWHEEL) return;
  // A turn towards the user moves down the list.
  if (int32_t(wParam) < 0) {
    if (scrollList_->value() < scrollList_->maximum()) scrollList_->setValue(scrollList_->value() + 1);
  } else if (scrollList_->value() > scrollList_->minimum()) {
    scrollList_->setValue(scrollList_->value() - 1);
  }
}

// Part of the hook's interface; the empty body lets each message go on with its arguments
// unchanged.
void FrmGradientEditor::Before(bool&, platform::LRESULT&, platform::HWND&, uint32_t&, platform::WPARAM&,
                               platform::LPARAM&) {}

// ---- the library and its view ----

void FrmGradientEditor::AssignGradientLibrary(const GradientLibrary& set, bool replace) {
  // Changes the list only. The caller must lay out and draw the view afterwards, as AskForSet
  // does.
  GradientLibraries::AssignGradientLibrary(library_, set, replace);
}

// An unknown kind, such as a negative one, becomes 1. The kind is stored before the layout is
// computed, because LayoutLibraryView reads it from layout_.
void FrmGradientEditor::ChooseViewKind(int32_t kind) {
  if (kind < 0 || kind >= View::kKindCount) kind = 1;
  for (int32_t k = 0; k < View::kKindCount; ++k) viewItems_[size_t(k)]->setChecked(k == kind);
  layout_.Kind = kind;
  LayoutLibraryView();
  DrawLibraryView();
}

// Recomputes cell size, columns and scroll range from the kind, the entry count and the marked
// entry. Call it after any change to the kind or the number of entries, and before
// DrawLibraryView, which relies on layout_ fitting the library.
void FrmGradientEditor::LayoutLibraryView() {
  layout_ = View::LayoutFor(layout_.Kind, int32_t(library_.size()), marked_);
  // Setting range and value would emit signals while the bar is only half updated. They are held
  // back until the function ends, so the caller has to draw the view itself.
  const QSignalBlocker quiet(scrollList_);
  scrollList_->setRange(0, std::max(0, layout_.ScrollMax));
  scrollList_->setValue(layout_.ScrollValue);
  scrollList_->setEnabled(layout_.ScrollEnabled);
}

void FrmGradientEditor::DrawGradientSwatch(platform::Dc& dc, const platform::Rect& rect, const std::string& colorText,
                                           const std::string& positionText) {
  std::vector<uint32_t> colors;
  std::vector<float> positions;
  GradientStops::SwatchBlend(colorText, positionText, colors, positions);
  // Texts that give no colours leave only the checkerboard already copied beneath.
  if (colors.empty()) return;
  platform::GpGraphics graphics(&dc);
  // Corner to corner, so the swatch runs diagonally.
  platform::LineGradientBrush brush(rect.Left, rect.Top, rect.Right, rect.Bottom, platform::WrapMode::TileFlipXY);
  brush.SetPresetBlend(platform::PresetBlend(colors, positions));
  platform::FillRectangleWithGradient(graphics, brush, rect.Left, rect.Top, double(rect.Right) - rect.Left,
                                      double(rect.Bottom) - rect.Top);
}

// Composes the visible entries in presetSection_ and then copies the result to the widget. It does
// nothing until PaintTiles has created the bitmap.
void FrmGradientEditor::DrawLibraryView() {
  if (!presetSection_) return;
  platform::Dc dc;
  dc.Select(presetSection_.get());
  dc.FillRect({0, 0, presetSection_->Width(), presetSection_->Height()}, FaceRef());
  // The scroll bar holds the current position. Taking it over here means that after scrolling a
  // redraw is enough and no new layout is needed.
  layout_.ScrollValue = scrollList_->value();
  const int32_t count = int32_t(library_.size());
  const View::Range range = View::VisibleRange(layout_, count);
  const int32_t h = layout_.CellSize;
  const COLORREF lineColor = ColorTables::SysColor(ColorTables::SysColorIndex::InactiveCaption);

  // The tile goes down before the swatch so that transparent colours show the checkerboard. Its
  // side must equal the swatch's side, or the pattern would stop short or spill into the cell's
  // border.
  auto copyTile = [&](int32_t tile, int32_t x, int32_t y) {
    platform::Dc tileDc;
    tileDc.Select(tiles_[size_t(tile)].get());
    platform::Dc::BitBlt(dc, x, y, kTileSizes[tile], kTileSizes[tile], tileDc, 0, 0);
    tileDc.Select(nullptr);
  };

  // Names are collected during the loop and written in one pass afterwards, so the QPainter does
  // not work on the bitmap while the device context is still drawing.
  std::vector<std::pair<QRect, QString>> names;
  const QFontMetrics metrics(font());
  const int32_t textHeight = metrics.boundingRect(QStringLiteral("FF")).height();
  for (int32_t i = range.First; i <= range.Last; ++i) {
    const GradientPreset& entry = library_[size_t(i)];
    if (View::IsGrid(layout_.Kind)) {
      // Positions count from the first visible entry, not from the start of the library. With 4
      // columns, the entry 5 places after range.First lands in column 1, row 1.
      const int32_t c = (i - range.First) % layout_.Columns, r = (i - range.First) / layout_.Columns;
      const bool small = layout_.Kind == 1;
      // The margins take 3 pixels from a small cell and 5 from a large one. A cell of 32 leaves a
      // swatch of 29 and a cell of 64 leaves 59, the sides of tiles 0 and 1.
      const int32_t in = small ? 1 : 2, out = small ? 2 : 3;
      const platform::Rect swatch{c * h + in, r * h + in, (c + 1) * h - out, (r + 1) * h - out};
      copyTile(small ? 0 : 1, swatch.Left, swatch.Top);
      DrawGradientSwatch(dc, swatch, entry.ColorText, entry.PositionText);
      // Both lines use the last pixel row and column of the cell itself, so neighbouring cells do
      // not paint over them.
      dc.FillRect({c * h, (r + 1) * h - 1, (c + 1) * h, (r + 1) * h}, lineColor);
      dc.FillRect({(c + 1) * h - 1, r * h, (c + 1) * h, (r + 1) * h}, lineColor);
    } else {
      const int32_t r = i - range.First;
      int32_t textLeft = 5;
      if (layout_.Kind != 0) {
        // Width and height are both the cell size less 3: a row of 20 gives 17, the side of tile
        // 2, and a row of 34 gives 31, that of tile 3.
        const platform::Rect swatch{3, r * h + 1, h, (r + 1) * h - 2};
        copyTile(layout_.Kind == 3 ? 2 : 3, swatch.Left, swatch.Top);
        DrawGradientSwatch(dc, swatch, entry.ColorText, entry.PositionText);
        textLeft = h + 5;
      }
      // Centres the text in its row. With a row of 20 and a text height of 13 the gap is 3.5,
      // which rounds to the even 4.
      const int32_t top = RoundHalfEven((h - textHeight) / 2.0) + r * h;
      names.emplace_back(QRect(textLeft, top, View::kEntryWidth - textLeft, textHeight + 4),
                         QString::fromStdString(entry.Name));
      // This line lies on the first pixel row of the next entry, whose swatch starts one pixel
      // lower and so leaves it visible.
      dc.FillRect({0, (r + 1) * h, View::kEntryWidth, (r + 1) * h + 1}, platform::Rgb(255, 255, 255));
    }
  }
  if (!names.empty()) {
    // The painter lives only inside this block, so it has finished before the bitmap is deselected
    // and its bits are copied.
    QImage view = dc.PaintView();
    QPainter p(&view);
    p.setFont(font());
    p.setPen(Qt::black);
    for (const auto& [box, name] : names) p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
  }
  dc.Select(nullptr);
  picPreset_->CopyPicture(presetSection_->Bits(), presetSection_->Stride());
}

// ---- pointer on the view ----

void FrmGradientEditor::OnPresetMove(double x, double y) {
  const int32_t entry = View::EntryAt(layout_, int32_t(library_.size()), x, y);
  picPreset_->setToolTip(entry >= 0 ? QString::fromStdString(library_[size_t(entry)].Name) : QString());
  picPreset_->setCursor(entry >= 0 ? GradientEditorPictures::SelectItCursor()
                                   : GradientEditorPictures::CanNotSelectCursor());
}

void FrmGradientEditor::OnPresetDown(Qt::MouseButton button, double x, double y) {
  const int32_t entry = View::EntryAt(layout_, int32_t(library_.size()), x, y);
  // Set for either button, and negative when the press hits no entry. The context menu's delete
  // command and the next layout both use this mark.
  marked_ = entry;
  if (button == Qt::LeftButton) {
    // An entry whose texts hold no stop cannot be loaded; the editor keeps its gradient.
    if (entry >= 0) {
      const GradientPreset& preset = library_[size_t(entry)];
      // On success this has already replaced the stops, so the selection, the delete button and
      // both pictures must be brought in line. On failure the name box is left alone too.
      if (ParseGradientStops(preset.ColorText, preset.PositionText)) {
        txtName_->SetText(preset.Name);
        // The boxes keep what they show; the selection stays on a stop that exists.
        KeepSelectionOnList();
        UpdateDeleteEnabled();
        RedrawStops();
      }
    }
    if (scrollList_->isEnabled()) scrollList_->setFocus(Qt::MouseFocusReason);
  } else if (button == Qt::RightButton && entry >= 0) {
    menuList_->popup(QCursor::pos());
  }
}

// Appends the gradient being edited, with the text of the name box, at the end of the library.
// Names are not compared, so equal ones may occur more than once.
void FrmGradientEditor::OnNewEntry() {
  const GradientStops::StopTexts texts = GradientStops::WriteStopTexts(stops_);
  library_.push_back({texts.Colors, texts.Positions, txtName_->Text()});
  LayoutLibraryView();
  DrawLibraryView();
}

void FrmGradientEditor::OnDeleteEntry() {
  // The mark keeps its number after a deletion and then refers to the following entry. After
  // deleting entry 4 of 5 it equals the new size 4, and this test makes a second delete do
  // nothing.
  if (marked_ < 0 || size_t(marked_) >= library_.size()) return;
  library_.erase(library_.begin() + marked_);
  LayoutLibraryView();
  DrawLibraryView();
}

// ---- the menu button and the built-in sets ----

void FrmGradientEditor::OnPopUpMove(Qt::MouseButtons buttons) {
  // Once the button is lit, further moves change nothing until the timer or a release clears
  // popUpHot_.
  if ((buttons & Qt::LeftButton) || popUpHot_) return;
  popUpHot_ = true;
  timPopup_->start();
  ShowPopUpPicture("PopUpOver");
}

void FrmGradientEditor::OnPopUpTimer() {
  // While the probe reports the menu button, the timer keeps running. Without a probe the first
  // tick already puts the normal picture back.
  if (probe_ && probe_() == popUp_) return;
  timPopup_->stop();
  popUpHot_ = false;
  ShowPopUpPicture("PopUpNormal");
}

void FrmGradientEditor::OnPopUpDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  ShowPopUpPicture("PopUpOver");
  // Opens at the button's top right corner. popup returns at once, so the chosen action arrives
  // later through its own signal.
  menuPreset_->popup(popUp_->mapToGlobal(QPoint(popUp_->width(), 0)));
}

void FrmGradientEditor::OnPopUpUp() {
  ShowPopUpPicture("PopUpNormal");
  popUpHot_ = false;
}

void FrmGradientEditor::AskForSet(const char* prompt, const GradientLibrary& set) {
  // "追加(&A)" answers as the cancel button does.
  const int32_t answer = MessageBox::ShowMessageBox(prompt, 0, "", 4, 103, "");
  // Yes replaces the library and Cancel adds the set to it; any other answer leaves both library
  // and view untouched.
  if (answer == MessageBox::IdYes) AssignGradientLibrary(set, true);
  else if (answer == MessageBox::IdCancel) AssignGradientLibrary(set, false);
  else return;
  LayoutLibraryView();
  DrawLibraryView();
}

// ---- files ----

void FrmGradientEditor::OnLoadClick() {
  std::string filter = kGrdFilter;
  int32_t index = 0;
  const std::string result = CommonDialog::ShowFileDialog(this, "", "", filter, index, "", true, nullptr);
  // The result may hold more text after a NUL character, and only the part before the first one is
  // taken. Without a NUL, find returns npos and the whole string is kept.
  const std::string path = result.substr(0, result.find('\0'));
  if (path.empty()) return;
  LoadGradientLibrary(path);
}

void FrmGradientEditor::OnSaveClick() {
  std::string filter = kGrdFilter;
  int32_t index = 0;
  const std::string path = CommonDialog::ShowFileDialog(this, "", "", filter, index, "", false, nullptr);
  if (path.empty()) return;
  SaveGradientLibrary(GrdFile::SavePath(path));
}

// A file that reads well replaces the whole library instead of being added to it. The gradient
// being edited is not touched.
bool FrmGradientEditor::LoadGradientLibrary(const std::string& path) {
  GrdFile::ReadResult read = GrdFile::Read(path);
  if (!read.Ok) {
    // A refused file leaves the library as it was.
    MessageBox::ShowMessageBox(read.Message, 16, "", 0, 0, "");
    return false;
  }
  library_ = std::move(read.Library);
  LayoutLibraryView();
  DrawLibraryView();
  return true;
}

// Writes the library, not the gradient being edited; that one is included only after OnNewEntry
// has added it. The caller gets false once the message has been shown.
bool FrmGradientEditor::SaveGradientLibrary(const std::string& path) {
  if (GrdFile::Write(path, library_)) return true;
  MessageBox::ShowMessageBox(GrdFile::kCannotWrite, 16, "", 0, 0, "");
  return false;
}

}  // namespace gradient_editor
