#pragma once
#include <cstdint>
#include <string>

#include <QString>

#include "platform/colors.h"

class QWidget;
namespace controls {
class CoolTabs;
class ToolButtonKeyTarget;
class XpCombox;
}  // namespace controls

namespace panels {

// The view commands of the zoom frame's buttons.
enum class ViewCommand { ActualPixels, FitToScreen, FillScreen };

// What the tool box, the options bar and the colour and swatch panels need of the main
// window: its regions, the option lists it fills, and the windows the panels open.
class UpperPanelHost {
 public:
  virtual ~UpperPanelHost() = default;
  virtual QWidget* ToolBoxRegion() const = 0;
  virtual QWidget* ToolBarRegion() const = 0;
  virtual QWidget* ColorPage() const = 0;
  virtual QWidget* SwatchPage() const = 0;
  virtual controls::CoolTabs* ColorTabs() const = 0;
  // The six lists the window fills at load: style, fill mode, row/column shape, sample
  // size, blend mode and fill content.
  virtual controls::XpCombox* OptionList(int index) const = 0;
  virtual controls::ToolButtonKeyTarget* KeyTarget() const = 0;
  virtual int PanelWidth() const = 0;

  // The colour picker with its caption; color holds the start and, after OK, the choice.
  // False when the user cancelled.
  virtual bool PickColor(COLORREF& color, const QString& caption) = 0;
  // The gradient editor; true after OK (the current gradient then is the new one).
  virtual bool EditGradient() = 0;
  // The open dialog; the chosen path or an empty text.
  virtual std::string ChooseOpenFile(const QString& filter, const QString& title) = 0;
  // The save dialog; the chosen path (with the type's extension) or an empty text.
  virtual std::string ChooseSaveFile(const QString& filter, const QString& title) = 0;
  virtual void RunViewCommand(ViewCommand command) = 0;
  // The hint line at the foot of the info panel.
  virtual void SetToolboxInfo(const QString& text) = 0;
};

}  // namespace panels
