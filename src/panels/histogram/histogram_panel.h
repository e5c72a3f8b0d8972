#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QRect>
#include <QWidget>

#include "panels/histogram/histogram_stats.h"

class CImage;
class QAction;
class QLabel;
class QMenu;
namespace controls {
class XpCombox;
}

namespace panels {

class HistogramChart;
class LowerPanelHost;

// The histogram page: the selected pixels of the active document counted per level
// (every second or fourth row and column for large selections) in a compact view, an
// extended view with channel list and statistics, or all channels with one chart each
// for red, green and blue; the pointer reads levels and ranges off the large chart.
class HistogramPanel : public QWidget {
  Q_OBJECT

 public:
  HistogramPanel(QWidget* parent, LowerPanelHost& host, bool& pressedFlag);

  // ---- the main window's calls ----
  void UpdateHistGram(bool forceCacheLevelToOne);
  void AdjustHistGramPosition();
  void AdjustHistgramCtlEnabled();
  void FillHistogramChannelList();
  // The pop-up "直方图"; its items' enabled state is set as it opens.
  QMenu* HistGramMenu() const { return menu_; }
  void PrepareMenu();
  void ViewModeClick(int32_t item);

  // ---- state, for the window and tests ----
  int32_t CacheLevel() const { return cacheLevel_; }
  const std::optional<histogram::Levels>& StoredHistogram() const { return stored_; }
  std::string Info(int32_t i) const;
  QLabel* LblInfo(int32_t i) const { return lblInfo_[size_t(i)]; }
  controls::XpCombox* CmbChannel() const { return cmbChannel_; }
  controls::XpCombox* CmbSource() const { return cmbSource_; }
  QWidget* PicHist(int32_t i) const;
  // The chart's fixed picture (without the range highlight).
  QImage ChartPicture(int32_t i) const;
  QWidget* FrameStatistics() const { return frameStatistics_; }
  QWidget* FrameOtherHist() const { return frameOtherHist_; }
  QAction* ViewMode(int32_t i) const { return viewMode_[size_t(i)]; }

  // ---- the charts' pointer (chart pixels) ----
  void ChartPress(int32_t chart, Qt::MouseButton button, double x);
  void ChartMove(int32_t chart, double x);
  void ChartRelease(int32_t chart);
  void ChartLeave(int32_t chart);
  void ShowHistogramPointInfo(int32_t from, int32_t to, bool isRange);

 private:
  friend class HistogramChart;
  const CImage* ActiveImage() const;
  // The channel of the large chart and how many counts each pixel gives it.
  int32_t ChartChannel() const;
  int32_t Multiplicity() const;
  void DrawHistgram(int32_t chart, int32_t channel);
  // A channel's counts at the cache level.
  bool CountsOf(const CImage& img, int32_t channel, std::vector<int32_t>& counts) const;
  void DrawHistogramStatistics();
  void ClearStatistics();
  void ClearCharts();
  void SetInfo(int32_t i, const std::string& text);
  bool PointReadoutShown() const;

  LowerPanelHost& host_;
  bool& pressed_;
  std::array<HistogramChart*, 4> charts_{};
  std::array<QWidget*, 4> borders_{};
  std::array<QLabel*, 5> lblTip_{};
  std::array<QLabel*, 8> lblInfo_{};
  std::array<QLabel*, 8> captions_{};
  controls::XpCombox* cmbChannel_ = nullptr;
  controls::XpCombox* cmbSource_ = nullptr;
  QWidget* frameStatistics_ = nullptr;
  QWidget* frameOtherHist_ = nullptr;
  QMenu* menu_ = nullptr;
  std::array<QAction*, 8> viewMode_{};

  int32_t cacheLevel_ = 0;
  int64_t pixelCount_ = 0;
  std::optional<histogram::Levels> stored_;
  // The blue, green and red rows of the all-channels refresh under way (else empty).
  std::vector<int32_t> colourRows_;
  bool listReady_ = true;
  int32_t dragStart_ = 0;
};

}  // namespace panels
