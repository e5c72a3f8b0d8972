#pragma once
#include <memory>
#include <string>

#include <QPointer>

class Canvas;
class FrmMultiUse;
class MultiUseServices;
class QWidget;
namespace selection_ui {
class FrmSelection;
}

// The dialogs the menu commands open. Each is shown
// modally for the given view; where a dialog serves several commands the command has
// stored its key in FilterState::CurrentFilterKey first. Each default does nothing, so
// the commands run with whatever dialogs are there.
namespace MenuDialogs {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Fill, image size, trim, bitmap and index modes, arbitrary rotation.
  virtual void MultiUse(QWidget* /*owner*/, Canvas& /*view*/) {}
  // The adjustments that share one dialog, and the colour table.
  virtual void Adjust(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void Level(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void Curve(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void BlackAndWhite(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void ChannelMixer(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void SelectiveColor(QWidget* /*owner*/, Canvas& /*view*/) {}
  // Colour range, the selection edits, loading a selection.
  virtual void Selection(QWidget* /*owner*/, Canvas& /*view*/) {}
  // Image properties and system information.
  virtual void PropertyAndSysInfo(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void About(QWidget* /*owner*/) {}
  // The filter dialogs with and without preview, and the retouch window.
  virtual void PreviewFilter(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void NoPreviewFilter(QWidget* /*owner*/, Canvas& /*view*/) {}
  virtual void Beautify(QWidget* /*owner*/, Canvas& /*view*/) {}
  // The check-for-updates page; the default hands a checked web address to the browser.
  virtual void OpenWebPage(const std::string& address);
};

// The dialogs of this editor that exist.
class EditorDialogs : public Dialogs {
 public:
  void Adjust(QWidget* owner, Canvas& view) override;
  void PreviewFilter(QWidget* owner, Canvas& view) override;
  void NoPreviewFilter(QWidget* owner, Canvas& view) override;
  void Level(QWidget* owner, Canvas& view) override;
  void Curve(QWidget* owner, Canvas& view) override;
  // The channel mixer, black-and-white and selective colour dialogs.
  void BlackAndWhite(QWidget* owner, Canvas& view) override;
  void ChannelMixer(QWidget* owner, Canvas& view) override;
  void SelectiveColor(QWidget* owner, Canvas& view) override;

  // Image properties and system information.
  void PropertyAndSysInfo(QWidget* owner, Canvas& view) override;

  // The retouch window of the stored key.
  void Beautify(QWidget* owner, Canvas& view) override;

  // The about box, with the music thread's word.
  void About(QWidget* owner) override;

  // The selection commands' dialog: one window kept from one opening to the next,
  // until its Cancel ends it.
  void Selection(QWidget* owner, Canvas& view) override;

  // The image command dialog: one object kept across openings until an OK ends it.
  EditorDialogs();
  ~EditorDialogs() override;
  void MultiUse(QWidget* owner, Canvas& view) override;

 private:
  QPointer<selection_ui::FrmSelection> FrmSelectionInstance;
  std::unique_ptr<MultiUseServices> multiUseServices_;
  // A child of the main window, which may take it down first.
  QPointer<FrmMultiUse> multiUse_;
};

}  // namespace MenuDialogs
