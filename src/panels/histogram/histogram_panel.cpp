/*
 * Lays out a histogram panel, counts the active image's levels and paints them as one main chart
 * plus, in view mode 2, three charts for red, green and blue. A change of view runs
 * AdjustHistGramPosition, AdjustHistgramCtlEnabled and UpdateHistGram in that order, because the
 * pictures are made to the size the layout gives. UpdateHistGram picks a cache level and has
 * DrawHistgram paint each chart; chart 0 also leaves its levels in stored_, from which the
 * statistics and the pointer readout are taken. Charts forward mouse events to the panel, which
 * sets their Highlight and repaints them. listReady_ is down while the lists are being changed, so
 * that their signals do not start a recount.
 */
#include "panels/histogram/histogram_panel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/pixel_math.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"
#include "image/histogram_channel.h"
#include "image/pixel_format.h"
#include "panels/side_panel/lower_panel_host.h"
#include "platform/colors.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace panels {

namespace {

// At 96 dpi a pixel is 15 twips. The division drops any remainder: Px(2390) is 159.
constexpr int Px(int twips) { return twips / 15; }
constexpr QColor kFace(0xEC, 0xE9, 0xD8);
constexpr QColor kBorder(0xC0, 0xCB, 0xCD);
// Channel-list row to the channel counted.
constexpr int32_t kChannelByRow[6] = {4, 2, 1, 0, 5, 6};

QColor ColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

// Entry 3 x a + b: channels a and b (0 blue, 1 green, 2 red) drawn over each other.
const COLORREF kOverlap[9] = {platform::Rgb(0, 0, 255),   platform::Rgb(0, 255, 255), platform::Rgb(255, 0, 255),
                              platform::Rgb(0, 255, 255), platform::Rgb(0, 255, 0),   platform::Rgb(255, 255, 0),
                              platform::Rgb(255, 0, 255), platform::Rgb(255, 255, 0), platform::Rgb(255, 0, 0)};

void SetFace(QWidget* w, const QColor& c) {
  // Without automatic filling, a plain child widget would not paint the palette's Window colour.
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
}

QLabel* Caption(QWidget* parent, const char* text, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

}  // namespace

// One chart: its fixed picture, and a drawing layer that holds the inverted range.
class HistogramChart : public QWidget {
 public:
  HistogramChart(QWidget* parent, HistogramPanel* owner, int32_t index)
      : QWidget(parent), owner_(owner), index_(index) {
    // Move events are wanted without a pressed button too, for the readout under the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
  }
  // Painted at the top left without scaling, so it should have the widget's size; a null image
  // leaves the plain face colour.
  QImage Picture;
  // The range inverted over Picture, in widget pixels. An empty rectangle means no range.
  QRect Highlight;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), kFace);
    if (!Picture.isNull()) p.drawImage(0, 0, Picture);
    if (!Highlight.isEmpty()) {
      // XOR with white flips each colour bit, so the range stands out on bars and background alike
      // while Picture itself stays unchanged.
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(Highlight, Qt::white);
    }
  }
  void mousePressEvent(QMouseEvent* e) override { owner_->ChartPress(index_, e->button(), e->position().x()); }
  void mouseMoveEvent(QMouseEvent* e) override { owner_->ChartMove(index_, e->position().x()); }
  void mouseReleaseEvent(QMouseEvent*) override { owner_->ChartRelease(index_); }
  void leaveEvent(QEvent*) override { owner_->ChartLeave(index_); }

 private:
  HistogramPanel* owner_;
  int32_t index_;
};

HistogramPanel::HistogramPanel(QWidget* parent, LowerPanelHost& host, bool& pressedFlag)
    : QWidget(parent), host_(host), pressed_(pressedFlag) {
  SetFace(this, kFace);
  for (size_t i = 0; i < 4; ++i) {
    borders_[i] = new QWidget(this);
    SetFace(borders_[i], kBorder);
  }
  frameOtherHist_ = new QWidget(this);
  SetFace(frameOtherHist_, kFace);
  frameOtherHist_->setGeometry(0, Px(3480), 273, Px(3825) + 100 + 4);
  static const char* const tips[3] = {"红:", "绿:", "蓝:"};
  const int chartY[3] = {225, 2025, 3825};
  for (size_t i = 1; i < 4; ++i) {
    // Borders 1 to 3 move into the frame so that they show and hide with its charts. Changing the
    // parent hides a widget, hence the show() in AdjustHistGramPosition.
    borders_[i]->setParent(frameOtherHist_);
    charts_[i] = new HistogramChart(frameOtherHist_, this, int32_t(i));
    charts_[i]->setGeometry(Px(90), Px(chartY[i - 1]), 256, 100);
    borders_[i]->setGeometry(charts_[i]->geometry().adjusted(-1, -1, 1, 1));
    // Tips 0 and 1 belong to the two lists, so the colour charts 1 to 3 use tips 2 to 4.
    lblTip_[i + 1] = Caption(frameOtherHist_, tips[i - 1], Px(90), Px(chartY[i - 1]) - 14);
  }
  charts_[0] = new HistogramChart(this, this, 0);

  lblTip_[0] = Caption(this, "通道:", 6, 7);
  cmbChannel_ = new controls::XpCombox(this);
  cmbChannel_->SetFont(controls::XpCombox::HostFont());
  cmbChannel_->setGeometry(Px(630), Px(60), 120, 20);
  connect(cmbChannel_, &controls::XpCombox::Click, this, [this] {
    // Filling the list also selects a row; listReady_ keeps that from starting a recount halfway
    // through.
    if (listReady_ && ActiveImage()) UpdateHistGram(false);
  });
  lblTip_[1] = Caption(this, "源:", 6, Px(2010) + 3);
  cmbSource_ = new controls::XpCombox(this);
  cmbSource_->SetFont(controls::XpCombox::HostFont());
  cmbSource_->setGeometry(Px(660), Px(2010), 120, 20);
  cmbSource_->AddItem(QStringLiteral("整个图像"));
  cmbSource_->AddItem(QStringLiteral("选中的图层"));
  cmbSource_->SetListIndex(0);
  cmbSource_->SetEnabled(false);

  frameStatistics_ = new QWidget(this);
  SetFace(frameStatistics_, kFace);
  static const char* const names[8] = {"平均值:", "标准偏差:", "中间值:", "像素:",
                                       "色阶:",   "数量:",     "百分位:", "高速缓存级别:"};
  for (size_t i = 0; i < 8; ++i) {
    // Fields 0 to 3 (mean, deviation, median, pixels) form the left column and 4 to 7 (levels,
    // count, percentile, cache level) the right. These indices are the ones SetInfo takes.
    const int column = i < 4 ? 0 : 1, row = int(i % 4);
    const int x = column == 0 ? 6 : 134, y = 4 + row * 17;
    captions_[i] = Caption(frameStatistics_, names[i], x, y);
    lblInfo_[i] = new QLabel(frameStatistics_);
    lblInfo_[i]->setGeometry(x + (column == 0 ? 62 : 86) - (i == 7 ? 0 : 0), y, column == 0 ? 64 : 52, 16);
  }
  frameStatistics_->setGeometry(0, Px(2340), 273, 4 + 4 * 17 + 4);

  menu_ = new QMenu(QStringLiteral("直方图"), this);
  static const char* const items[8] = {"紧凑视图", "扩展视图", "全部通道视图", "",
                                       "显示统计数据", "用原色显示通道", "", "不使用高速缓存的刷新"};
  for (int32_t i = 0; i < 8; ++i) {
    if (!*items[i]) {
      // A separator fills its slot as well, so i stays the item number that ViewModeClick and
      // PrepareMenu test.
      viewMode_[size_t(i)] = menu_->addSeparator();
      continue;
    }
    QAction* a = menu_->addAction(QString::fromUtf8(items[i]));
    a->setCheckable(i <= 2 || i == 4 || i == 5);
    connect(a, &QAction::triggered, this, [this, i] { ViewModeClick(i); });
    viewMode_[size_t(i)] = a;
  }
  connect(menu_, &QMenu::aboutToShow, this, &HistogramPanel::PrepareMenu);
  // The setting is clamped here and wherever it picks a layout, so a stored number outside 0..2
  // still gives one of the three views.
  const int32_t mode = std::clamp(AppSettings::HistViewMode, 0, 2);
  for (int32_t i = 0; i < 3; ++i) viewMode_[size_t(i)]->setChecked(i == mode);
  viewMode_[4]->setChecked(host_.ShowStatistics());
  viewMode_[5]->setChecked(host_.UseOriginalColor());
}

QWidget* HistogramPanel::PicHist(int32_t i) const { return charts_[size_t(i)]; }
QImage HistogramPanel::ChartPicture(int32_t i) const { return charts_[size_t(i)]->Picture; }
std::string HistogramPanel::Info(int32_t i) const { return lblInfo_[size_t(i)]->text().toStdString(); }
void HistogramPanel::SetInfo(int32_t i, const std::string& text) { lblInfo_[size_t(i)]->setText(QString::fromStdString(text)); }

// The image remains owned by the view. The result is null when there is no view or the view has no
// image, and callers test for that.
const CImage* HistogramPanel::ActiveImage() const {
  const Canvas* v = host_.ActiveView();
  return v && v->Cimg ? v->Cimg.get() : nullptr;
}

int32_t HistogramPanel::ChartChannel() const {
  // A list with exactly one entry is the sign of a gray image; DrawHistgram and Multiplicity use
  // the same test.
  if (cmbChannel_->ListCount() == 1) return HistogramChannel::Luminosity;
  const int32_t row = cmbChannel_->ListIndex();
  // Rows follow the order of the list, not the channel numbers: row 1, red, is channel 2. An empty
  // list or no selection falls back to the three channels together.
  return row >= 0 && row < 6 ? kChannelByRow[row] : HistogramChannel::AllInOne;
}

int32_t HistogramPanel::Multiplicity() const {
  if (cmbChannel_->ListCount() == 1) return 1;
  const int32_t row = cmbChannel_->ListIndex();
  // The first and last of the six rows take in three colour channels at once, so a pixel counts
  // three times there.
  return row == 0 || row == 5 ? 3 : 1;
}

// ---- channel list and enabled state ----

void HistogramPanel::FillHistogramChannelList() {
  listReady_ = false;
  const CImage* img = ActiveImage();
  const int32_t format = img ? img->PixelFormat() : 0;
  auto empty = [this] {
    // Deleting from the end keeps the remaining indices valid.
    for (int32_t i = cmbChannel_->ListCount() - 1; i >= 0; --i) cmbChannel_->DeleteItem(i);
  };
  if (format == PixelFormat24bppRGB || format == PixelFormat32bppARGB || format == PixelFormat4bppIndexed ||
      format == PixelFormat8bppIndexed) {
    // The list is rebuilt only when its length is wrong, so the chosen channel survives a switch
    // from one colour image to another.
    if (cmbChannel_->ListCount() != 6) {
      empty();
      for (const char* t : {"RGB", "红", "绿", "蓝", "明度", "颜色"}) cmbChannel_->AddItem(QString::fromUtf8(t));
      cmbChannel_->SetListIndex(0);
    }
    cmbChannel_->SetEnabled(true);
  } else if (format == PixelFormat8bppGray) {
    if (cmbChannel_->ListCount() != 1) {
      empty();
      cmbChannel_->AddItem(QStringLiteral("灰度"));
      cmbChannel_->SetListIndex(0);
    }
    cmbChannel_->SetEnabled(false);
  } else if (!img || format == PixelFormat1bppIndexed) {
    // With no image or a 1-bit one there is nothing to choose from, so the list is emptied.
    if (cmbChannel_->ListCount() > 0) {
      empty();
      cmbChannel_->SetEnabled(false);
    }
  }
  listReady_ = true;
}

void HistogramPanel::ClearStatistics() {
  // Clears the figures for the whole chart but not fields 4 to 7, which belong to the pointer
  // readout and the cache level.
  for (int32_t i = 0; i < 3; ++i) SetInfo(i, "");
  SetInfo(3, "0");
}

void HistogramPanel::ClearCharts() {
  for (HistogramChart* c : charts_) {
    c->Picture = QImage();
    c->Highlight = QRect();
    c->update();
  }
}

void HistogramPanel::AdjustHistgramCtlEnabled() {
  listReady_ = false;
  const CImage* img = ActiveImage();
  const int32_t format = img ? img->PixelFormat() : 0;
  auto enableTips = [this](bool on) {
    for (QLabel* l : lblTip_) l->setEnabled(on);
  };
  auto enableCharts = [this](bool on) {
    for (HistogramChart* c : charts_) c->setEnabled(on);
  };
  auto emptyValues = [this] {
    for (int32_t i = 0; i < 8; ++i) SetInfo(i, "");
  };
  if (!img) {
    cmbChannel_->SetEnabled(false);
    cmbSource_->SetEnabled(false);
    enableTips(false);
    // Has to come before the blank picture is set, since it empties chart 0 too.
    ClearCharts();
    enableCharts(false);
    const bool compact = AppSettings::HistViewMode == 0;
    const QPixmap blank = host_.Picture(compact ? "BlankHistGramSmall" : "BlankHistGramBig");
    // Stretched to the chart's current size, which is why the layout has to be settled first.
    // Without a picture the chart stays empty.
    if (!blank.isNull()) charts_[0]->Picture = blank.toImage().scaled(charts_[0]->size());
    charts_[0]->update();
    emptyValues();
  } else if (format == PixelFormat8bppGray) {
    cmbChannel_->SetEnabled(false);
    cmbSource_->SetEnabled(false);
    enableTips(true);
    enableCharts(true);
  } else if (format == PixelFormat1bppIndexed) {
    cmbChannel_->SetEnabled(false);
    cmbSource_->SetEnabled(false);
    enableTips(false);
    // The charts of the image before would stay up otherwise.
    ClearCharts();
    // Drops the previous image's levels, so that the readout cannot quote them for this one.
    stored_.reset();
    enableCharts(false);
    emptyValues();
  } else {
    cmbChannel_->SetEnabled(true);
    enableTips(true);
    enableCharts(true);
  }
  listReady_ = true;
}

// ---- layout ----

void HistogramPanel::AdjustHistGramPosition() {
  move(0, 18);
  show();
  // Comes first because the list's contents tell the rest of the panel whether the image is gray.
  FillHistogramChannelList();
  const int32_t mode = std::clamp(AppSettings::HistViewMode, 0, 2);
  const CImage* img = ActiveImage();
  const int32_t format = img ? img->PixelFormat() : 0;
  // The three extra charts need separate colour channels, so gray and 1-bit images get the
  // single-chart layout even in mode 2.
  const bool colourAll = mode == 2 && img && format != PixelFormat8bppGray && format != PixelFormat1bppIndexed;
  const bool stats = host_.ShowStatistics();

  host_.SetPanelWidth(mode == 0 ? 210 : 275);
  const int inner = (mode == 0 ? 210 : 275) - 2;
  if (mode == 0) {
    // This comes to 194 x 83 pixels, and the larger chart below to 256 x 100. DrawHistgram's
    // scales are matched to these sizes.
    charts_[0]->setGeometry(Px(90), Px(60), Px(2910), Px(1245));
  } else {
    charts_[0]->setGeometry(Px(90), Px(405), Px(3840), Px(1500));
  }
  lblTip_[0]->setVisible(mode != 0);
  cmbChannel_->setVisible(mode != 0);
  lblTip_[1]->setVisible(mode != 0);
  cmbSource_->setVisible(mode != 0);
  frameStatistics_->setVisible(mode != 0 && stats);
  if (mode != 0 && stats) frameStatistics_->raise();
  frameOtherHist_->setVisible(colourAll);
  // The statistics block starts at 156 and is 76 high, so the colour charts begin at 232 below it,
  // or move up to 159 when it is hidden.
  frameOtherHist_->move(0, stats ? Px(3480) : Px(2390));
  const int height = colourAll ? frameOtherHist_->y() + frameOtherHist_->height() : Px(2340) + 80;
  setGeometry(0, 18, inner, height);
  host_.SetLowerAreaTop(colourAll ? 31 : 160);
  // One pixel larger than the chart on each side; lowered behind it below, the widget shows as a
  // thin frame.
  borders_[0]->setGeometry(charts_[0]->geometry().adjusted(-1, -1, 1, 1));
  for (QWidget* b : borders_) {
    b->show();
    b->lower();
  }
}

// ---- computing and drawing ----

void HistogramPanel::UpdateHistGram(bool forceCacheLevelToOne) {
  const CImage* img = ActiveImage();
  if (!img || img->PixelFormat() == PixelFormat1bppIndexed) return;
  // Forgets the old levels first, so an early return below cannot leave figures from an earlier
  // count.
  stored_.reset();
  if (img->IsSelectionEmpty()) {
    ClearCharts();
    ClearStatistics();
    return;
  }
  // Counted in full first, as the cache level is chosen by the number of pixels, then counted
  // again at that level so that pixelCount_ matches what is sampled.
  pixelCount_ = img->GetSelectedPixelCount(1);
  cacheLevel_ = forceCacheLevelToOne ? 1 : histogram::CacheLevelFor(pixelCount_);
  if (cacheLevel_ != 1) pixelCount_ = img->GetSelectedPixelCount(cacheLevel_);
  const int32_t mode = std::clamp(AppSettings::HistViewMode, 0, 2);
  if (mode == 2 && img->PixelFormat() != PixelFormat8bppGray) {
    // The four charts from one walk over the pixels.
    if (!img->GetHistgramArray(colourRows_, HistogramChannel::Separate, cacheLevel_)) colourRows_.clear();
    DrawHistgram(1, HistogramChannel::Red);
    DrawHistgram(2, HistogramChannel::Green);
    DrawHistgram(3, HistogramChannel::Blue);
  }
  // The main chart also draws on the shared rows where it can, so they are cleared only after it;
  // kept longer, they would be taken for the counts of a later image.
  DrawHistgram(0, ChartChannel());
  colourRows_.clear();
  // Must follow chart 0, which sets stored_.
  if (mode != 0) DrawHistogramStatistics();
}

bool HistogramPanel::CountsOf(const CImage& img, int32_t channel, std::vector<int32_t>& counts) const {
  // 768 is three rows of 256 levels. Luminosity depends on how the channels combine within each
  // pixel, which three separate counts no longer tell, so it goes back to the image.
  if (colourRows_.size() != 768 || channel == HistogramChannel::Luminosity)
    return img.GetHistgramArray(counts, channel, cacheLevel_);
  // Blue, green and red rows, as one walk counted them; the three-in-one sums them.
  auto row = [this](int32_t r) { return colourRows_.begin() + r * 256; };
  switch (channel) {
    case HistogramChannel::Blue: counts.assign(row(0), row(1)); break;
    case HistogramChannel::Green: counts.assign(row(1), row(2)); break;
    case HistogramChannel::Red: counts.assign(row(2), row(3)); break;
    case HistogramChannel::Separate: counts = colourRows_; break;
    case HistogramChannel::AllInOne:
      counts.assign(256, 0);
      // Level 10, for example, adds entries 10 (blue), 266 (green) and 522 (red).
      for (size_t i = 0; i < 256; ++i) counts[i] = colourRows_[i] + colourRows_[i + 256] + colourRows_[i + 512];
      break;
    default: return img.GetHistgramArray(counts, channel, cacheLevel_);
  }
  return true;
}

void HistogramPanel::DrawHistgram(int32_t chart, int32_t channel) {
  const CImage* img = ActiveImage();
  HistogramChart* c = charts_[size_t(chart)];
  if (!img) return;
  const bool compact = AppSettings::HistViewMode == 0;
  // hc is the height of a full bar and wc the column of level 255. The + 1 below makes room for
  // that column when the widget has no width yet.
  const int32_t hc = compact ? 83 : 100, wc = compact ? 194 : 255;
  QImage pic(c->width() > 0 ? c->width() : wc + 1, c->height() > 0 ? c->height() : hc, QImage::Format_RGB32);
  pic.fill(kFace);

  const bool gray = cmbChannel_->ListCount() == 1;
  if (gray) channel = HistogramChannel::Luminosity;
  std::vector<int32_t> counts;
  if (!CountsOf(*img, channel, counts)) counts.assign(256, 0);
  const bool three = channel == HistogramChannel::AllInOne;
  // The factor 3 tells LevelsOf that each pixel was counted once per colour.
  const histogram::Levels levels = histogram::LevelsOf(counts, three || channel == HistogramChannel::Separate ? 3 : 1);
  const int64_t pixels = levels.Pixels();
  const int64_t top = histogram::ScaleMaximum(counts, pixels, three);

  // Level i's column; the compact chart is as wide as its scale (194), so the top level
  // would fall just outside it and is drawn in the last column instead.
  auto columnOf = [&pic, wc](int32_t i) { return std::min(i * wc / 255, pic.width() - 1); };
  // Fills from y0 down to just above y1, clipped to the picture. If y0 is not above y1 nothing is
  // drawn, so equal heights leave no band.
  auto column = [&pic](int32_t x, int32_t y0, int32_t y1, QRgb color) {
    if (x < 0 || x >= pic.width()) return;
    for (int32_t y = std::max(y0, 0); y < std::min(y1, pic.height()); ++y) pic.setPixel(x, y, color);
  };
  if (channel == HistogramChannel::Separate) {
    for (int32_t i = 0; i < 256; ++i) {
      const int64_t v[3] = {counts[size_t(i)], counts[size_t(i + 256)], counts[size_t(i + 512)]};
      std::array<int32_t, 3> order{0, 1, 2};
      histogram::QuickSortIndex(v, order, 0, 2);
      // An empty chart has a maximum of 0; the test avoids dividing by it.
      auto h = [&](int32_t k) { return top > 0 ? RoundHalfEven(double(v[k]) / double(top) * hc) : 0; };
      // Each column has three bands, from the bottom: where the three channels overlap, where the
      // two taller ones do, and the tallest alone. With heights of blue 20, green 50 and red 80
      // out of 100, rows 80 to 99 are gray-green, rows 50 to 79 yellow (entry 3 * 2 + 1 = 7) and
      // rows 20 to 49 red (entry 8).
      const int32_t lo = order[0], mid = order[1], hi = order[2];
      const int32_t x = columnOf(i);
      column(x, hc - h(lo), hc, QColor(94, 113, 94).rgb());
      column(x, hc - h(mid), hc - h(lo), ColorOf(kOverlap[3 * hi + mid]).rgb());
      column(x, hc - h(hi), hc - h(mid), ColorOf(kOverlap[4 * hi]).rgb());
    }
  } else {
    QRgb color = qRgb(0, 0, 0);
    // Colour applies to a single red, green or blue channel; luminosity, the combined chart and
    // gray images stay black.
    if (host_.UseOriginalColor() && !gray) {
      if (channel == HistogramChannel::Red) color = qRgb(255, 0, 0);
      if (channel == HistogramChannel::Green) color = qRgb(0, 255, 0);
      if (channel == HistogramChannel::Blue) color = qRgb(0, 0, 255);
    }
    for (int32_t i = 0; i < 256; ++i) {
      const int32_t count = counts[size_t(i)];
      if (count == 0) continue;
      // Bars that share a compact column are drawn over each other from the same base in one
      // colour, so the tallest is what remains visible.
      column(columnOf(i), hc - histogram::BarHeight(count, top, hc), hc, color);
    }
  }
  // The mark on the main chart tells the user that its counts come from a reduced sample, not from
  // each pixel.
  if (chart == 0 && cacheLevel_ != 1) {
    QPainter p(&pic);
    p.drawPixmap(pic.width() - 18, 7, host_.Picture("CacheLevelMouseInPicture"));
  }
  c->Picture = pic;
  c->Highlight = QRect();
  c->update();
  // The statistics and the readout describe the main chart, so the colour charts must not
  // overwrite its levels.
  if (chart == 0) stored_ = levels;
}

void HistogramPanel::DrawHistogramStatistics() {
  if (!ActiveImage()) return;
  if (stored_) {
    const histogram::Statistics st = histogram::StatisticsOf(*stored_);
    SetInfo(0, st.Mean);
    SetInfo(1, st.StdDev);
    SetInfo(2, st.Median);
    SetInfo(3, st.Pixels);
  } else {
    ClearStatistics();
  }
  // Set even when there are no levels, so the field always shows the level of the last count.
  SetInfo(7, std::to_string(cacheLevel_));
}

void HistogramPanel::ShowHistogramPointInfo(int32_t from, int32_t to, bool isRange) {
  // The arguments are chart columns used directly as levels, which holds on the large chart but
  // not on the compact one; PointReadoutShown rules the latter out.
  SetInfo(4, from == to ? std::to_string(from) : std::to_string(from) + "..." + std::to_string(to));
  if (!stored_) return ClearStatistics();
  const histogram::PointInfo p = histogram::PointInfoOf(*stored_, from, to, isRange);
  SetInfo(5, p.Count);
  SetInfo(6, p.Percentile);
}

// ---- pointer ----

bool HistogramPanel::PointReadoutShown() const { return AppSettings::HistViewMode != 0 && host_.ShowStatistics(); }

void HistogramPanel::ChartPress(int32_t chart, Qt::MouseButton button, double x) {
  if (button != Qt::LeftButton) return;
  pressed_ = true;
  dragStart_ = int32_t(std::floor(x));
  // Runs the move step at once, so a press without movement already marks one column.
  ChartMove(chart, x);
}

void HistogramPanel::ChartMove(int32_t chart, double x) {
  if (!ActiveImage()) return;
  HistogramChart* c = charts_[size_t(chart)];
  // While the button is held, Qt keeps sending positions from outside the chart, so they are
  // pulled to its edges: -12 becomes 0.
  const int32_t l = std::clamp(int32_t(std::floor(x)), 0, std::max(c->width() - 1, 0));
  if (pressed_) {
    const int32_t left = std::clamp(std::min(dragStart_, l), 0, std::max(c->width() - 1, 0));
    // The right edge is exclusive. A press at 90 dragged back to 40 gives left 40 and right 91, a
    // highlight 51 wide, and the readout covers 40...90.
    const int32_t right = std::max(dragStart_, l) + 1;
    c->Highlight = QRect(left, 0, right - left, c->height());
    c->update();
    if (chart == 0 && PointReadoutShown()) ShowHistogramPointInfo(left, right - 1, true);
  } else if (chart == 0 && PointReadoutShown()) {
    ShowHistogramPointInfo(l, l, false);
  }
}

void HistogramPanel::ChartRelease(int32_t chart) {
  if (!ActiveImage()) return;
  pressed_ = false;
  // Takes away the inversion but leaves the readout, which stays until the pointer moves or leaves
  // the chart.
  charts_[size_t(chart)]->Highlight = QRect();
  charts_[size_t(chart)]->update();
}

void HistogramPanel::ChartLeave(int32_t chart) {
  // The level, count and percentile fields follow chart 0 alone, so leaving another chart must not
  // clear them.
  if (chart != 0) return;
  for (int32_t i = 4; i <= 6; ++i) SetInfo(i, "");
}

// ---- menu ----

void HistogramPanel::PrepareMenu() {
  // An uncached refresh gains nothing when the last count already ran at level 1.
  viewMode_[7]->setEnabled(cacheLevel_ != 1);
  const bool compact = AppSettings::HistViewMode == 0;
  // The compact view has neither the statistics block nor the channel list, so their options are
  // greyed out.
  viewMode_[4]->setEnabled(!compact);
  viewMode_[5]->setEnabled(!compact);
}

void HistogramPanel::ViewModeClick(int32_t item) {
  if (item >= 0 && item <= 2) {
    // The three view items are separate checkable actions, so their one-of-three behaviour is kept
    // by hand.
    for (int32_t i = 0; i < 3; ++i) viewMode_[size_t(i)]->setChecked(i == item);
    // Stored before the calls below, since each of them reads the view mode from the settings.
    AppSettings::HistViewMode = item;
    PrepareMenu();
    AdjustHistGramPosition();
    AdjustHistgramCtlEnabled();
    UpdateHistGram(false);
  } else if (item == 4) {
    // The host returns a reference, so this flips its own flag.
    host_.ShowStatistics() = !host_.ShowStatistics();
    viewMode_[4]->setChecked(host_.ShowStatistics());
    // Showing the block needs only a new layout: outside the compact view its fields are filled on
    // each count, visible or not.
    AdjustHistGramPosition();
  } else if (item == 5) {
    host_.UseOriginalColor() = !host_.UseOriginalColor();
    viewMode_[5]->setChecked(host_.UseOriginalColor());
    UpdateHistGram(false);
  } else if (item == 7) {
    // Forces cache level 1, so each selected pixel is counted; the next ordinary update chooses a
    // level by size again.
    UpdateHistGram(true);
  }
}

}  // namespace panels
