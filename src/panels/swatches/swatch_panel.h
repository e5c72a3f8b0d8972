#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QObject>

#include "panels/swatches/swatch_layout.h"

class QAction;
class QMenu;
class QScrollBar;

namespace panels {

class PictureBox;
class UpperPanelHost;

// The swatch page: the grid of the swatch list in four views, its scroll bar and its
// pop-up menu with the built-in sets; and the two-tab strip above the page.
class SwatchPanel : public QObject {
  Q_OBJECT

 public:
  explicit SwatchPanel(UpperPanelHost& host);

  void LayoutSwatchGrid(bool keepSelection);
  void DrawSwatchGrid();
  void MenuClick(int index);
  void TabClick(int16_t index);
  void PopUpClick(int16_t index);
  // A press at a point of the drawing area.
  void Pick(double x, double y);
  QString TipAt(double x, double y) const;

  // The swatches of a swatch file in place of the list, or after it; false (the list as
  // it was) when the file cannot be read or is damaged.
  bool LoadSwatchFile(const std::string& fileName, bool replace = true);
  bool SaveSwatchFile(const std::string& fileName) const;
  // The file filters of the swatch file dialogs: any case to open, and the one
  // extension a saved file gets.
  static const char* const kOpenSwatchFilter;
  static const char* const kSaveSwatchFilter;

  // Colour panel and tool box steps (set by whoever holds them).
  std::function<void()> DrawForeColor;
  std::function<void(bool)> RefreshColorPanel;
  std::function<void()> PopUpColorMenu;

  int32_t CellSize() const { return cellSize_; }
  int32_t Selected() const { return selected_; }
  const SwatchLayout::Grid& Grid() const { return grid_; }
  QScrollBar* ScrollBar() const { return scroll_; }
  PictureBox* Palette() const { return palette_; }

 private:
  void AskAndApply(const std::string& question, int setIndex);
  // LoadSwatchFile, and the grid shows the new list at once; a file that cannot be read
  // is refused with a message.
  void TakeSwatchFile(const std::string& fileName, bool replace);
  void LoadFromDialog(bool replace);
  void SaveFromDialog();
  // The grid laid out from the top and drawn again after the list changed.
  void ShowNewList();
  int32_t AreaWidth() const;

  UpperPanelHost& host_;
  QWidget* page_;
  PictureBox* palette_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QMenu* menu_ = nullptr;
  std::array<QAction*, 4> viewItems_{};
  int32_t cellSize_ = 12;
  int32_t selected_ = -1;
  SwatchLayout::Grid grid_;
  bool laying_ = false;
};

}  // namespace panels
