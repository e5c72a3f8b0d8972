// The colour-table mode of the multi-mode adjustment dialog: the table of an indexed
// image shown in 16 x 16 cells, edited cell by cell, from built-in tables and .act files.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "adjust/ui/adjust_pictures.h"
#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/frm_adjust.h"
#include "controls/tool_button.h"
#include "controls/xp_combox.h"
#include "dialogs/common_dialog.h"
#include "formats/color_table_file.h"
#include "platform/message_box.h"

namespace adjust_ui {

namespace {

constexpr const char* kActFilter = "Act Files |*.Act";
// The save dialog has always carried the load title.
constexpr const char* kActTitle = "加载颜色表";
constexpr const char* kPickCaption = "选择颜色";

// Asks for a path to load (open true) or to save. Text from the first NUL on is cut off; without a
// NUL, find gives npos and substr keeps the whole string. Both callers take an empty result as
// nothing chosen and stop.
std::string AskActPath(QWidget* owner, bool open) {
  std::string filter = kActFilter;
  int32_t index = 0;
  const std::string path = CommonDialog::ShowFileDialog(owner, "", "", filter, index, kActTitle, open);
  return path.substr(0, path.find('\0'));
}

}  // namespace

// Lays out the list, the cell grid, the transparency button and the file buttons directly on the
// dialog. The grid reports press and release separately because they do different work: the press
// marks a cell or makes it transparent, the release opens the picker.
void FrmAdjust::BuildColorTable() {
  QLabel* label = MakeLabel(this, "颜色表(&T):", 8, 12);
  cmbColorTable_ = new controls::XpCombox(this);
  AccessKeyTo(label, cmbColorTable_);
  cmbColorTable_->SetFont(controls::XpCombox::HostFont());
  cmbColorTable_->setGeometry(80, 8, 150, 22);
  cmbColorTable_->CreateCombox();
  connect(cmbColorTable_, &controls::XpCombox::Click, this, [this] { OnColorTableList(); });
  MakeGreyFrame(this, QRect(6, 38, 258, 258), true);
  MakeGreyFrame(this, QRect(7, 39, 256, 256), true);
  picColorTable_ = new PointerBox(this, platform::Rgb(240, 240, 240));
  picColorTable_->setGeometry(8, 40, 254, 254);
  picColorTable_->OnPress = [this](QPointF p, Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers) {
    OnTablePress(p, b);
  };
  picColorTable_->OnRelease = [this](QPointF p, Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers) {
    OnTableRelease(p, b);
  };
  pickTrans_ = new controls::ToolButton(this);
  pickTrans_->setGeometry(280, 180, 24, 24);
  pickTrans_->setToolTip(QStringLiteral("透明色"));
  const QPixmap released = QPixmap::fromImage(TransparencyButtonPicture(false));
  pickTrans_->SetNormalPicture(released);
  pickTrans_->SetMouseOverPicture(released);
  pickTrans_->SetSelectedPicture(QPixmap::fromImage(TransparencyButtonPicture(true)));
  // The button works as a switch, and its state is the only record of the transparency mode;
  // OnTablePress and OnTableRelease read it from there.
  connect(pickTrans_, &controls::ToolButton::Click, this, [this] {
    pickTrans_->SetButtonState(pickTrans_->ButtonState() == controls::ToolButtonState::Selected
                                   ? controls::ToolButtonState::Normal
                                   : controls::ToolButtonState::Selected);
  });
  const int32_t x = mode_->ColumnX + 8;
  cmdLoad_ = new QPushButton(QStringLiteral("载入(&L)"), this);
  cmdLoad_->setGeometry(x, 80, 75, 23);
  cmdSave_ = new QPushButton(QStringLiteral("存储(&S)"), this);
  cmdSave_->setGeometry(x, 112, 75, 23);
  // The constructor put the preview box at 80 before calling this builder. Load now takes that
  // place and Save 112, so the box moves down to 144.
  ChkPreview()->move(x, 144);
  connect(cmdLoad_, &QPushButton::clicked, this, [this] { OnLoadTable(); });
  connect(cmdSave_, &QPushButton::clicked, this, [this] { OnSaveTable(); });
}

// Redraws the whole grid from table_, which also wipes any outline or black cells painted over it.
// Cells from Count on get the empty picture, entries with a zero top byte the transparent one, and
// the rest a 14 x 14 fill.
void FrmAdjust::DrawColorTable() {
  if (!picColorTable_) return;
  QImage img(254, 254, QImage::Format_RGB888);
  img.fill(QColor(240, 240, 240));
  {
    // The inner scope ends the painter before the image is handed to the box.
    QPainter p(&img);
    const QImage transparent = TransparentCellPicture(), empty = EmptyCellPicture();
    const int32_t count = int32_t(std::min(table_.Count, 256u));
    for (int32_t i = 0; i < 256; ++i) {
      const QPoint at(CellLeft(i), CellTop(i));
      if (i >= count) {
        p.drawImage(at, empty);
      } else if ((table_.Entries[i] >> 24) == 0) {
        p.drawImage(at, transparent);
      } else {
        // Entries hold alpha, red, green and blue from the top byte down: 0xFF336699 is filled as
        // 51, 102, 153.
        const uint32_t e = table_.Entries[i];
        p.fillRect(QRect(at, QSize(14, 14)), QColor(int(e >> 16 & 0xFF), int(e >> 8 & 0xFF), int(e & 0xFF)));
      }
    }
  }
  picColorTable_->SetPicture(img);
}

void FrmAdjust::SelectCustomTable() {
  // Item 0 is the custom entry. An edited table no longer matches a built-in one, so the list must
  // not go on naming it.
  if (cmbColorTable_->ListIndex() != 0) cmbColorTable_->SetListIndex(0);
}

void FrmAdjust::OnColorTableList() {
  // Changes that arrive while the dialog is updating itself must not replace the table.
  if (IsUpdating()) return;
  // The current table goes in along with the chosen index, and the capacity tells how many entries
  // the image's format can take.
  table_ = BuiltInTable(cmbColorTable_->ListIndex(), table_, tableCapacity_);
  DrawColorTable();
  ApplyAdjustment();
}

void FrmAdjust::OnTablePress(QPointF p, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  const std::optional<int32_t> cell = CellAt(p.x(), p.y());
  // An image of 16 colours has no cells beyond them.
  if (!cell || uint32_t(*cell) >= tableCapacity_) return;
  const int32_t i = *cell;
  // In the ordinary mode the press leaves table_ untouched and only outlines the cell; the colour
  // is asked for on release.
  if (pickTrans_->ButtonState() != controls::ToolButtonState::Selected) {
    QImage marked = picColorTable_->Picture().copy();
    QPainter painter(&marked);
    painter.setPen(Qt::black);
    // A one-pixel pen draws this as a 16 x 16 outline, just around the 14 x 14 cell and not over
    // its colour.
    painter.drawRect(CellLeft(i) - 1, CellTop(i) - 1, 15, 15);
    painter.end();
    picColorTable_->PaintPicture(marked, 0, 0);
    return;
  }
  MakeTransparent(table_, i);
  SelectCustomTable();
  DrawColorTable();
  ApplyAdjustment();
}

// Acts on the cell under the release, whichever cell was pressed. In transparency mode the press
// has already done the edit, so the release is ignored.
void FrmAdjust::OnTableRelease(QPointF p, Qt::MouseButton button) {
  if (button != Qt::LeftButton || pickTrans_->ButtonState() == controls::ToolButtonState::Selected) return;
  const std::optional<int32_t> cell = CellAt(p.x(), p.y());
  if (!cell || uint32_t(*cell) >= tableCapacity_) {
    DrawColorTable();  // the press's outline goes
    return;
  }
  const int32_t i = *cell;
  const int32_t count = int32_t(table_.Count);
  if (i >= count) {
    // The cells the pick would add show black meanwhile.
    QImage grown = picColorTable_->Snapshot();
    QPainter painter(&grown);
    // With 10 entries and a release on cell 12, cells 10, 11 and 12 turn black. Only the picture
    // changes; table_ grows after a colour has been accepted.
    for (int32_t k = count; k <= i; ++k) painter.fillRect(CellLeft(k), CellTop(k), 14, 14, Qt::black);
    painter.end();
    picColorTable_->PaintPicture(grown, 0, 0);
  }
  COLORREF picked = 0;
  // A cancelled pick skips the edit and the preview run, and the redraw below then restores the
  // grid from the unchanged table.
  if (services_.PickColor(this, EntryColor(table_, i), QString::fromUtf8(kPickCaption), picked)) {
    SetPickedEntry(table_, i, picked);
    ApplyAdjustment();
    SelectCustomTable();
  }
  DrawColorTable();
}

void FrmAdjust::OnLoadTable() {
  const std::string path = AskActPath(this, true);
  if (path.empty()) return;
  // The file is read into a separate palette, so a failed or empty load cannot disturb table_.
  ColorPalette loaded{};
  ActParser reader;
  // A file that holds no table leaves the one shown as it is.
  if (!reader.LoadActPalette(path, loaded) || loaded.Count == 0) {
    MessageBox::ShowMessageBox("无法载入颜色表: 文件不是有效的颜色表文件.", 16, "颜色表", 5, 0, "");
    return;
  }
  // A 256-entry file loaded for a 16-colour image keeps its first 16 entries.
  loaded.Count = std::min(loaded.Count, tableCapacity_);
  table_ = loaded;
  ApplyAdjustment();
  DrawColorTable();
  SelectCustomTable();
}

void FrmAdjust::OnSaveTable() {
  const std::string path = AskActPath(this, false);
  if (path.empty()) return;
  ActParser writer;
  // Writes the table as edited at this moment, whether or not the dialog is later confirmed.
  if (!writer.SaveActPalette(path, table_))
    MessageBox::ShowMessageBox("无法存储颜色表: 文件无法写入.", 16, "颜色表", 5, 0, "");
}

}  // namespace adjust_ui
