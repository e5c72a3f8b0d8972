// The option panels, check boxes and lists of the filter dialog, the copying of the
// interpreter's values into the controls and back, and the panels' click handlers.
#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include "adjust/ui/number_box.h"
#include "controls/form_colors.h"
#include "controls/slider.h"
#include "controls/tab_stops.h"
#include "controls/text_box.h"
#include "dialogs/common_dialog.h"
#include "filterui/angle_dial.h"
#include "filterui/filter_pictures.h"
#include "filterui/frm_preview_filters.h"
#include "image/pixel_format.h"
#include "platform/settings_store.h"

namespace {

using filterui::Check;
using filterui::Control;
using filterui::Group;
using filterui::List;

// The view need not end in a zero byte, so the length is passed along instead of being measured by
// Qt.
QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Index is the slot in picPanel_ and the number by which the tables below name a panel. Slot 0 is
// absent, because BuildOptionPanels puts the angle panel there. The position only lasts until
// ShowFrame moves the panel to where the current filter wants it.
struct PanelDesign {
  int Index;
  int X, Y, W, H;
};
constexpr PanelDesign kPanels[] = {
    {1, 280, 356, 97, 85},  {2, 584, 8, 124, 142},  {3, 440, 168, 113, 263}, {4, 6, 351, 261, 59},
    {5, 588, 144, 89, 71},  {6, 272, 144, 169, 73}, {7, 732, 87, 88, 71},    {8, 726, 12, 89, 73},
    {9, 424, 48, 121, 65},  {10, 594, 222, 109, 157}, {11, 288, 432, 97, 117}, {12, 288, 224, 113, 33},
    {13, 712, 208, 265, 133}, {14, 616, 416, 265, 41}, {15, 424, 456, 257, 113},
};

// The wind panel holds its three groups in panels of their own.
struct WindPart {
  // Y and H cut the wind panel into strips that lie one under the other.
  int Y, H;
};
// Each strip starts where the one before it ends: 0 + 72 = 72, 72 + 81 = 153, and 153 + 110 = 263,
// which is the height of panel 3 in kPanels. A change to one height has to be carried into the
// following Y values and that panel height.
constexpr WindPart kWindParts[] = {{0, 72}, {72, 81}, {153, 110}};

// One row describes one set of exclusive radio buttons. The positions are relative to the widget
// that holds the buttons, which for a wind group is its strip and not panel 3. Rows with fewer
// than four buttons leave the remaining captions null, so ButtonCount for the group must not
// exceed the captions given.
struct GroupDesign {
  Group Which;
  int Panel;
  int WindPart;  // -1: straight in the panel
  const char* Title;
  filterui::Pos TitleAt;
  std::array<const char*, 4> Captions;
  std::array<filterui::Pos, 4> At;
};
// A null title, as in the Polar row, gives a group with neither heading nor outline.
constexpr GroupDesign kGroups[] = {
    {Group::GridType, 1, -1, "类型", {8, 0}, {"3D网格", "平面网格"}, {{{12, 17}, {12, 40}}}},
    {Group::Splash, 2, -1, " 模式", {16, 3}, {"正常", "变暗优先", "变亮优先", "各向异性"}, {{{6, 24}, {6, 48}, {6, 72}, {6, 96}}}},
    {Group::WindType, 3, 0, "类型", {8, 0}, {"风", "大风"}, {{{12, 18}, {12, 40}}}},
    {Group::WindDirection, 3, 1, "方向", {8, 0}, {"左侧", "右侧"}, {{{12, 18}, {12, 40}}}},
    {Group::WindEdge, 3, 2, "边缘效果", {8, 0}, {"头部", "尾部", "两者皆有"}, {{{12, 18}, {12, 40}, {12, 62}}}},
    {Group::Noise, 4, -1, "分布", {8, 0}, {"平均分布", "高斯分布"}, {{{8, 20}, {154, 21}}}},
    {Group::Direction, 5, -1, "方向", {8, 0}, {"水平", "垂直"}, {{{13, 19}, {13, 40}}}},
    {Group::Polar, 6, -1, nullptr, {0, 0}, {"平面坐标到极坐标(&R)", "极坐标到平面坐标(&P)"}, {{{8, 8}, {8, 37}}}},
    {Group::Wave, 7, -1, "类型", {8, 0}, {"锯齿", "正弦"}, {{{13, 21}, {13, 41}}}},
    {Group::Edge, 8, -1, "边缘", {8, 0}, {"折回", "重复边缘"}, {{{13, 16}, {13, 36}}}},
    {Group::Smear, 10, -1, "样式", {8, 0}, {"十字交叉", "圆形", "矩形", "直线"}, {{{4, 24}, {4, 48}, {4, 72}, {4, 96}}}},
    {Group::Crystal, 11, -1, "晶格类型", {8, 0}, {" 矩形", " 三角形", " 六边形", " 八边形"}, {{{8, 24}, {8, 44}, {8, 64}, {8, 84}}}},
};

// Panel 0 stands for the form itself here, so this table cannot place a box in the angle panel,
// although that panel has slot 0 of picPanel_.
struct CheckDesign {
  Check Which;
  int Panel;  // 0: on the form
  const char* Caption;
  int X, Y, W, H;
};
constexpr CheckDesign kChecks[] = {
    {Check::Reflective, 0, "反射", 426, 144, 84, 20},
    {Check::ShadeCrossings, 9, "阴影交替", 0, 8, 121, 20},
    {Check::RoundThreads, 9, "光滑圆角", 0, 35, 121, 20},
    {Check::MatchEdge, 0, "边缘过渡", 736, 504, 145, 17},
    {Check::Homochromy, 0, "单色", 9, 414, 256, 17},
    {Check::Masic, 0, "用前景色填充间隙", 726, 162, 125, 21},
    {Check::FadeEdge, 0, "平滑边缘", 426, 114, 109, 21},
};


constexpr const char* kTextureFilter =
    "All supported images|*.bmp;*.jpg;*.gif;*.png;*.tif;*.tiff;*.ico;*.psd;*.tga;*.wmf;*.emf;*.pcx;*.pbt|BMP "
    "images|*.bmp|JPG images|*.jpg|GIF images|*.gif|PNG images|*.png|WMF images|*.wmf|EMF images|*.emf|TIFF "
    "images|*.tif;*.tiff|Ico Images|*.ico|Pcx images|*.Pcx|Tga images|*.tga|Psd Files|*.psd";

// The grey outline behind a group's buttons.
QFrame* Outline(QWidget* panel, int top) {
  auto* frame = new QFrame(panel);
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  QPalette pal = frame->palette();
  // A plain QFrame box is drawn in the palette's WindowText colour, so this sets the colour of the
  // line.
  pal.setColor(QPalette::WindowText, QColor(0x78, 0x78, 0x78));
  frame->setPalette(pal);
  // The frame keeps one pixel free on the left, right and bottom. In panel 1, which is 97 by 85, a
  // top of 7 gives a frame of 95 by 77 that ends at 84.
  frame->setGeometry(1, top, panel->width() - 2, panel->height() - top - 1);
  // Without this the frame would be stacked above siblings created earlier.
  frame->lower();
  return frame;
}

QLabel* Title(QWidget* panel, const char* text, filterui::Pos at) {
  auto* label = new QLabel(QString::fromUtf8(text), panel);
  // The filled background interrupts the outline that runs behind the heading, so the line does
  // not cross the text.
  label->setAutoFillBackground(true);
  controls::UseHighlightText(*label);
  label->move(at.x, at.y);
  label->adjustSize();
  return label;
}

// Children that the narrowing of `panel` left running past its right edge end one pixel
// before it, so that a frame keeps its right side.
void NarrowChildren(QWidget* panel) {
  for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // With a panel narrowed to 60, a frame at x 1 and 95 wide reaches 96, past 59, and is cut to
    // 58 so that it ends at 59. The lower limit of 1 covers a child that starts at or beyond the
    // new edge, where the difference would be zero or negative.
    if (child->x() + child->width() > panel->width() - 1)
      child->resize(std::max(1, panel->width() - 1 - child->x()), child->height());
    // The child has its new width by now, so its own children are measured against the narrowed
    // size. This carries the cut down to the frames inside the wind strips.
    NarrowChildren(child);
  }
}

// The same for height: a frame running past the bottom of its shortened panel ends a pixel
// above it.
void ShortenChildren(QWidget* panel) {
  // Only direct children are adjusted; the contents of a nested strip keep their heights.
  for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->y() + child->height() > panel->height() - 1)
      child->resize(child->width(), std::max(1, panel->height() - 1 - child->y()));
}

}  // namespace

// Builds the fifteen panels, then the radio groups, the dot radius box, the lists and the check
// boxes. The angle panel must exist before this runs, and the panels must exist before anything
// that takes one as its parent, which is why the two helper calls come last.
void FrmPreViewFilters::BuildOptionPanels() {
  picPanel_[0] = anglePanel_;
  for (const PanelDesign& d : kPanels) {
    auto* panel = new QWidget(this);
    panel->setGeometry(d.X, d.Y, d.W, d.H);
    // The list panels stand in the form, beyond the right edge of every filter's size.
    if (d.Index != 13 && d.Index != 14) panel->hide();
    picPanel_[size_t(d.Index)] = panel;
  }
  std::array<QWidget*, 3> windParts{};
  for (size_t i = 0; i < windParts.size(); ++i) {
    windParts[i] = new QWidget(picPanel_[3]);
    // The width of 113 is that of panel 3 in kPanels, so the strips fill it from side to side.
    windParts[i]->setGeometry(0, kWindParts[i].Y, 113, kWindParts[i].H);
  }
  for (const GroupDesign& g : kGroups) {
    QWidget* panel = g.WindPart >= 0 ? windParts[size_t(g.WindPart)] : picPanel_[size_t(g.Panel)];
    // The outline starts 7 pixels down so that its top line runs through the height of the
    // heading, which is raised above it.
    if (g.Title) {
      Outline(panel, 7);
      Title(panel, g.Title, g.TitleAt)->raise();
    }
    auto* group = new QButtonGroup(this);
    optGroup_[size_t(g.Which)] = group;
    const int count = filterui::ButtonCount(g.Which);
    for (int i = 0; i < count; ++i) {
      auto* button = new QRadioButton(QString::fromUtf8(g.Captions[size_t(i)]), panel);
      button->move(g.At[size_t(i)].x, g.At[size_t(i)].y);
      button->adjustSize();
      // The id is the button's place in the row, so checkedId gives the choice directly, and gives
      // -1 when nothing is chosen. ShownValues and FillOptionInputs both rely on this.
      group->addButton(button, i);
      opt_[size_t(g.Which)].push_back(button);
    }
    // Buttons stacked closer than their own height end where the next one begins.
    for (int i = 0; i + 1 < count; ++i) {
      QRadioButton* b = opt_[size_t(g.Which)][size_t(i)];
      const int room = g.At[size_t(i + 1)].y - g.At[size_t(i)].y;
      // The Wave buttons at y 21 and 41 leave room for 20, so a button 24 high is cut to 20. The
      // comparison of x spares buttons standing side by side: those of Noise are at y 20 and 21
      // and would otherwise shrink to one pixel.
      if (g.At[size_t(i + 1)].x == g.At[size_t(i)].x && room > 0 && b->height() > room) b->resize(b->width(), room);
    }
    const int designed = filterui::DesignedChoice(g.Which);
    // The initial choice is made before the signals are connected below, so building the panels
    // does not reach OnOption.
    if (designed >= 0) opt_[size_t(g.Which)][size_t(designed)]->setChecked(true);
    for (int i = 0; i < count; ++i) {
      const Group which = g.Which;
      // A change of choice toggles two buttons, the one going off and the one going on; only the
      // latter is passed on, so OnOption runs once. Unlike clicked, toggled also fires when code
      // checks a button, which is why OnOption has to look at isBusy_ itself.
      connect(opt_[size_t(which)][size_t(i)], &QRadioButton::toggled, this, [this, which, i](bool on) {
        if (on) OnOption(which, i);
      });
    }
  }
  // PicPanel(12): the dot radius of the halftone screen.
  auto* dotLabel = new QLabel(QStringLiteral("半径："), picPanel_[12]);
  dotLabel->move(0, 16);
  dotLabel->adjustSize();  // its text level with the box's, not centred below the panel's end
  txtDotRadius_ = new controls::TextBox(picPanel_[12]);
  txtDotRadius_->setGeometry(40, 14, 37, 20);
  txtDotRadius_->SetTextStyle(controls::TextBoxTextStyle::UnsignedInteger);
  txtDotRadius_->SetMin(1);
  txtDotRadius_->SetMax(100);
  // Set before Change is connected, so this first text does not call OnDotRadiusChange.
  txtDotRadius_->SetText("0");
  connect(txtDotRadius_, &controls::TextBox::Change, this, &FrmPreViewFilters::OnDotRadiusChange);
  connect(txtDotRadius_, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { OnBoxWheel(txtDotRadius_, uint32_t(w)); });
  BuildListPanels();
  BuildLooseChecks();
}

// Creates the lists empty. ShowControlValues fills the ones the current filter uses, and an empty
// list is later read back as not shown.
void FrmPreViewFilters::BuildListPanels() {
  struct ListDesign {
    List Which;
    int Panel;
    const char* Label;
    int LabelX, LabelY, X, Y, W;
  };
  static constexpr ListDesign kLists[] = {
      {List::IniCenter, 13, "初始化中心:", 6, 24, 102, 18, 151},
      {List::Distance, 13, "距离的定义方式:", 6, 48, 102, 42, 151},
      {List::DataSource, 13, "样本来源:", 6, 72, 102, 66, 151},
      {List::AntiFuzzy, 13, "反模糊方法:", 6, 96, 102, 90, 151},
      {List::UseChannel, 14, "选用通道", 0, 8, 64, 6, 193},
      {List::Texture, 15, "纹理图案", 0, 10, 72, 8, 169},
      {List::Direction, 15, "光照方向", 0, 42, 72, 40, 169},
  };
  // ShowControlValues finds this frame by its object name when it shortens it, so the two names
  // must stay the same.
  Outline(picPanel_[13], 7)->setObjectName("ShpHcm");
  Title(picPanel_[13], "聚类参数", {8, 0});
  for (const ListDesign& d : kLists) {
    QWidget* panel = picPanel_[size_t(d.Panel)];
    auto* label = new QLabel(QString::fromUtf8(d.Label), panel);
    label->move(d.LabelX, d.LabelY);
    label->adjustSize();
    auto* box = new QComboBox(panel);
    box->setGeometry(d.X, d.Y, d.W, 20);
    cmb_[size_t(d.Which)] = box;
    cmbLabel_[size_t(d.Which)] = label;
    const List which = d.Which;
    connect(box, &QComboBox::currentIndexChanged, this, [this, which](int index) {
      // This signal also fires when code fills, clears or sets the list, so without the test
      // ShowControlValues would start a run for each of those steps.
      if (isBusy_) return;
      if (which == List::Texture)
        OnTexture(index);
      else
        Refresh();
    });
  }
  chkTextureInvert_ = new QCheckBox(QStringLiteral("反相(&I)"), picPanel_[15]);
  chkTextureInvert_->move(0, 72);
  chkTextureInvert_->adjustSize();
  // A setChecked from code does not emit clicked, so only a real click gets here.
  connect(chkTextureInvert_, &QCheckBox::clicked, this, [this] {
    if (!isBusy_) Refresh();
  });
}

void FrmPreViewFilters::BuildLooseChecks() {
  for (const CheckDesign& d : kChecks) {
    QWidget* parent = d.Panel ? picPanel_[size_t(d.Panel)] : static_cast<QWidget*>(this);
    auto* box = new QCheckBox(QString::fromUtf8(d.Caption), parent);
    box->setGeometry(d.X, d.Y, d.W, d.H);
    // A box on the form stays hidden until ShowFrame places it. One inside a panel needs no such
    // step, since it appears and disappears with its panel.
    if (!d.Panel) box->hide();
    chk_[size_t(d.Which)] = box;
    connect(box, &QCheckBox::clicked, this, [this] {
      if (!isBusy_) Refresh();
    });
  }
}

// Maps a placement target to its widget. Every value without a case is used directly as an index
// into picPanel_, so the panel values of Control must match the panel numbers, and a newly added
// check box needs a case of its own here.
QWidget* FrmPreViewFilters::PlacedControl(Control c) const {
  switch (c) {
    case Control::ChkMatchEdge: return chk_[size_t(Check::MatchEdge)];
    case Control::ChkFadeEdge: return chk_[size_t(Check::FadeEdge)];
    case Control::ChkReflective: return chk_[size_t(Check::Reflective)];
    case Control::ChkMasic: return chk_[size_t(Check::Masic)];
    case Control::ChkHomochromy: return chk_[size_t(Check::Homochromy)];
    default: return picPanel_[size_t(c)];
  }
}

// ---- values into the controls and back ----

void FrmPreViewFilters::SetRowEnabled(Row& row, bool enabled) {
  row.Label->setEnabled(enabled);
  row.Unit->setEnabled(enabled);
  row.Slider->setEnabled(enabled);
  row.Box->SetEnabled(enabled);
}

// Writes the shown rows into their controls. The caller must hold isBusy_, so that the change
// handlers of sliders and boxes do not treat these writes as input from the user.
void FrmPreViewFilters::ShowRows(const filterui::SetupValues& v) {
  for (size_t i = 0; i < rows_.size(); ++i) {
    const filterui::RowValues& values = v.Rows[i];
    // A row that is not shown is left exactly as it is, neither hidden nor cleared.
    if (!values.Shown) continue;
    Row& row = rows_[i];
    row.Panel->move(values.At.x, values.At.y);
    row.Panel->show();
    row.Label->setText(QString::fromStdString(values.Label));
    row.Unit->setText(QString::fromStdString(values.Unit));
    row.Label->adjustSize();
    row.Unit->adjustSize();
    // The limits of box and slider go in before the value and the text that belong to them.
    row.Box->SetMin(values.Range.min);
    row.Box->SetMax(values.Range.max);
    row.Slider->SetMin(values.Range.min);
    row.Slider->SetMax(values.Range.max);
    row.Slider->SetValue(values.Slider);
    row.Box->SetText(values.Text);
    // Read back from the box and not copied from the values, so that the last valid text is what
    // the box really holds.
    row.LastValid = row.Box->Text();
    row.Box->SetTag(row.LastValid);
    SetRowEnabled(row, values.Enabled);
  }
}

void FrmPreViewFilters::ShowValues(const filterui::SetupValues& v) {
  ShowFrame(v);
  ShowControlValues(v);
}

void FrmPreViewFilters::ShowFrame(const filterui::SetupValues& v) {
  setWindowTitle(QString::fromStdString(v.Caption));
  // The size has to be set first, because the loop below cuts panels against width() and height().
  setFixedSize(filterui::ClientWidth(v.WidthTwips), filterui::ClientHeight(v.HeightTwips));
  for (const filterui::Place& p : v.Placed) {
    QWidget* w = PlacedControl(p.what);
    w->move(p.at.x, p.at.y);
    // A panel designed wider than the dialog ends at its edge, its frame closed there.
    if (p.at.x + w->width() > width()) {
      // In a dialog 500 wide, panel 13 placed at x 300 would reach 565, so its width goes from 265
      // to 199 and it ends at 499. NarrowChildren then cuts its lists at x 102 from 151 to 96.
      w->resize(width() - p.at.x - 1, w->height());
      NarrowChildren(w);
    }
    // One designed taller ends at the bottom: the list panels hold nothing in their lower
    // part, and the frame round them closes above the dialog's edge.
    if (p.at.y + w->height() > height()) {
      // In a dialog 400 high, panel 13 placed at y 300 would reach 433 and is cut to 100. Its
      // frame at y 7 then shrinks from 125 to 92 and ends at 99.
      w->resize(w->width(), height() - p.at.y);
      ShortenChildren(w);
    }
    w->show();
  }
  if (v.AngleShown) {
    anglePanel_->move(v.AngleAt.x, v.AngleAt.y);
    anglePanel_->show();
  }
}

void FrmPreViewFilters::ShowControlValues(const filterui::SetupValues& v) {
  ShowRows(v);
  if (v.AngleShown) {
    lblAngle_->setText(QString::fromStdString(v.AngleLabel));
    lblAngle_->adjustSize();
    txtAngle_->SetText(v.AngleText);
    angleLastValid_ = txtAngle_->Text();
    txtAngle_->SetTag(angleLastValid_);
    // The angle is stored before the dial is drawn again.
    filterAngle_ = v.FilterAngle;
    DrawDial();
  }
  for (int g = 0; g < filterui::kGroupCount; ++g) {
    const int32_t index = v.Selected[size_t(g)];
    const std::vector<QRadioButton*>& buttons = opt_[size_t(g)];
    if (index >= 0 && index < int32_t(buttons.size())) {
      // This may call OnOption, which returns early while busy except for the grid type: once
      // loaded, a change there sets whether row two is enabled. The rows are written first, so
      // that setting is the one that stays.
      buttons[size_t(index)]->setChecked(true);
    } else if (QAbstractButton* on = optGroup_[size_t(g)]->checkedButton()) {
      // An exclusive group refuses to uncheck its checked button, so the rule is lifted for a
      // moment to reach a state with no choice. An index of -1 ends up here.
      optGroup_[size_t(g)]->setExclusive(false);
      on->setChecked(false);
      optGroup_[size_t(g)]->setExclusive(true);
    }
  }
  // Both modes are copied from the values, since OnOption does not follow the buttons while
  // isBusy_ is held.
  splashMode_ = v.SplashMode;
  cellGridType_ = v.CellGridType;
  for (int c = 0; c < filterui::kCheckCount; ++c) {
    chk_[size_t(c)]->setChecked(v.Ticked[size_t(c)]);
    chk_[size_t(c)]->setEnabled(v.CheckEnabled[size_t(c)]);
  }
  if (v.DotRadiusShown) {
    txtDotRadius_->SetText(v.DotRadiusText);
    dotLastValid_ = txtDotRadius_->Text();
    txtDotRadius_->SetTag(dotLastValid_);
  }
  for (int l = 0; l < filterui::kListCount; ++l) {
    const filterui::ListValues& list = v.Lists[size_t(l)];
    QComboBox* box = cmb_[size_t(l)];
    if (!list.Shown) {
      // A list the key does not use stays empty; the fuzzy list is hidden for hard clustering.
      if (l == int(List::AntiFuzzy) && v.ListOf(List::IniCenter).Shown) {
        // The three remaining lists end at 66 + 20 = 86. The frame starts at 7 and is set to a
        // height of 90, so it closes at 97, just below them.
        box->hide();
        cmbLabel_[size_t(l)]->hide();
        // The frame closes under the three lists left.
        if (auto* frame = picPanel_[13]->findChild<QFrame*>("ShpHcm")) frame->resize(frame->width(), 90);
      }
      continue;
    }
    // The list is refilled only when its count differs; an equal count is taken to mean the
    // entries are already there.
    if (box->count() != list.Items) {
      box->clear();
      const std::span<const std::string_view> items = filterui::ListItems(List(l));
      // Items may ask for fewer entries than ListItems offers, and the second test keeps the loop
      // within the span if it asks for more.
      for (int32_t i = 0; i < list.Items && i < int32_t(items.size()); ++i) box->addItem(Utf8(items[size_t(i)]));
    }
    box->setCurrentIndex(list.Index);
  }
  chkTextureInvert_->setChecked(v.TextureInvert);
  controls::KeepTabStopsInside(*this);
}

// The reverse of ShowValues. It starts from the designed values, so what is not read from a
// control, such as the placements and the dialog size, keeps its designed setting.
filterui::SetupValues FrmPreViewFilters::ShownValues() const {
  filterui::SetupValues v = filterui::DesignedValues();
  v.Caption = windowTitle().toStdString();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    filterui::RowValues& values = v.Rows[i];
    // Asks whether the panel would be visible if the dialog were, so the answer is also right
    // before the dialog is on screen.
    values.Shown = row.Panel->isVisibleTo(this);
    values.At = {int16_t(row.Panel->x()), int16_t(row.Panel->y())};
    values.Label = row.Label->text().toStdString();
    values.Unit = row.Unit->text().toStdString();
    values.Range = {row.Slider->Min(), row.Slider->Max()};
    values.Slider = row.Slider->Value();
    values.Text = row.Box->Text();
    // The slider speaks for the whole row, because SetRowEnabled switches its label, unit, slider
    // and box together.
    values.Enabled = row.Slider->isEnabled();
  }
  v.AngleShown = anglePanel_->isVisibleTo(this);
  v.AngleLabel = lblAngle_->text().toStdString();
  // The text comes from the number the next run would get, not from what is typed in the box.
  v.AngleText = std::to_string(Inputs().Angle);
  v.FilterAngle = filterAngle_;
  // A group without a choice gives -1, which ShowControlValues turns back into no choice.
  for (int g = 0; g < filterui::kGroupCount; ++g) v.Selected[size_t(g)] = optGroup_[size_t(g)]->checkedId();
  for (int c = 0; c < filterui::kCheckCount; ++c) {
    v.Ticked[size_t(c)] = chk_[size_t(c)]->isChecked();
    v.CheckEnabled[size_t(c)] = chk_[size_t(c)]->isEnabled();
  }
  v.DotRadiusShown = picPanel_[12]->isVisibleTo(this);
  v.DotRadiusText = txtDotRadius_->Text();
  v.HasCenter = entry_ && entry_->hasCenter;
  v.CenterX = centerX_;
  v.CenterY = centerY_;
  v.SplashMode = splashMode_;
  v.CellGridType = cellGridType_;
  for (int l = 0; l < filterui::kListCount; ++l) {
    filterui::ListValues& list = v.Lists[size_t(l)];
    list.Items = cmb_[size_t(l)]->count();
    // Having entries is what counts as shown. The fuzzy list is hidden without being filled, so it
    // too reads as not shown.
    list.Shown = list.Items > 0;
    list.Index = cmb_[size_t(l)]->currentIndex();
  }
  v.TextureInvert = chkTextureInvert_->isChecked();
  return v;
}

void FrmPreViewFilters::FillOptionInputs(filterui::FilterInputs& in) const {
  // Options are keyed by control name. A group without a choice and a list without a selection
  // both go in as -1, while ticks go in as 1 or 0.
  for (int g = 0; g < filterui::kGroupCount; ++g) in.Options[filterui::kGroupNames[size_t(g)]] = optGroup_[size_t(g)]->checkedId();
  for (int c = 0; c < filterui::kCheckCount; ++c) in.Options[filterui::kCheckNames[size_t(c)]] = chk_[size_t(c)]->isChecked() ? 1 : 0;
  for (int l = 0; l < filterui::kListCount; ++l) in.Options[filterui::kListNames[size_t(l)]] = cmb_[size_t(l)]->currentIndex();
  in.Options["ChkTextureInvert"] = chkTextureInvert_->isChecked() ? 1 : 0;
  in.Options["SplashMode"] = splashMode_;
  in.Options["CellGridType"] = cellGridType_;
  // Text that does not yield an integer counts as radius 0.
  in.DotRadius = adjust_ui::BoxInteger(txtDotRadius_->Text()).value_or(0);
  // A bare pointer: the dialog keeps the image, so the inputs are good only as long as this
  // texture stays in textureImage_.
  in.Texture = textureImage_.get();
}

// ---- click handlers ----

void FrmPreViewFilters::OnOption(Group group, int index) {
  // Choices made while the dialog is still being set up have no effect.
  if (!loaded_) return;
  // The flat grid has no depth: row two follows the grid style even while busy.
  if (group == Group::GridType) {
    SetRowEnabled(rows_[1], index == 0);
  }
  if (isBusy_) return;
  if (group == Group::Splash) splashMode_ = index;
  if (group == Group::Crystal) cellGridType_ = index;
  // OnSmear ends with its own Refresh, so returning here avoids a second run.
  if (group == Group::Smear) {
    OnSmear(index);
    return;
  }
  Refresh();
}

void FrmPreViewFilters::OnSmear(int index) {
  // Held while the rows are rewritten, so that their handlers do not start runs with half of the
  // new ranges in place. OnOption has already returned if the dialog was busy, so clearing the
  // flag afterwards restores the state found on entry.
  isBusy_ = true;
  filterui::SetupValues v = ShownValues();
  // Starts from what the controls show now, lets the style adjust it, and writes back only the
  // rows; the other controls are not touched.
  filterui::ApplySmearRanges(v, index);
  ShowRows(v);
  isBusy_ = false;
  // No message pass here: a click on OK in it would commit before this run.
  Refresh();
}

bool FrmPreViewFilters::LoadBuiltInTexture(int index) {
  // Loaded apart and swapped in whole, so that a run never meets a half-made texture.
  CImagePtr fresh = filterui::BuiltInTexture(index);
  // On failure the previous texture stays in use.
  if (!fresh) return false;
  textureImage_ = std::move(fresh);
  return true;
}

// Indexes below kTextureFromFile pick a built-in pattern, and that index itself asks for a file.
// Any other index, such as -1, leaves the texture alone. The filter runs again in every case, even
// after a cancelled dialog.
void FrmPreViewFilters::OnTexture(int index) {
  if (index >= 0 && index < filterui::kTextureFromFile) {
    LoadBuiltInTexture(index);
  } else if (index == filterui::kTextureFromFile) {
    std::string filter = kTextureFilter;
    int32_t filterIndex = 1;
    const std::string chosen = CommonDialog::ShowFileDialog(this, "", "", filter, filterIndex, "打开", true);
    // Keeps only what stands before the first zero character. Without one, find gives npos and the
    // whole answer is taken.
    const std::string path = chosen.substr(0, chosen.find('\0'));
    if (!path.empty()) {
      // The path is remembered only after the file has loaded; if it does not load, both the
      // current texture and the saved setting stay as they were.
      if (CImagePtr fresh = filterui::TextureFromFile(path)) {
        textureImage_ = std::move(fresh);
        platform::SettingsStore::SaveSetting("AddTexture", "FileName", path);
      }
    }
  }
  Refresh();
}
