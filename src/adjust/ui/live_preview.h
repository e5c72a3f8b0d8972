#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "adjust/ui/screen_sample.h"
#include "image/cimage_fwd.h"
#include "view/sampled_preview.h"

class Canvas;

namespace adjust_ui {

// A dialog's hold on the active document while it previews on it: the document image
// itself is worked on, a backup taken at the start puts it back before every run and
// when the dialog ends without a commit, and the view's history stays off meanwhile.
// The backup is a whole clone, or only the palette where the operation changes nothing
// but the palette (indexed images in the multi-mode dialog). An operation that maps each
// pixel by itself may instead run on a sample of the pixels the view shows, taken from
// the backup; the document then gets its run when the dialog commits. Meanwhile every
// redraw of the view comes from such a sample, remade and run again when the view shows
// other pixels (a new size, scroll position or zoom).
class LivePreview final : private view::ISampledPreview {
 public:
  // The operation on the working image; false when it refused (the image is then as
  // restored).
  using Operation = std::function<bool(CImage&)>;

  LivePreview() = default;
  ~LivePreview();
  LivePreview(const LivePreview&) = delete;
  LivePreview& operator=(const LivePreview&) = delete;

  // History off, the document image taken and backed up. False (and nothing held) when
  // the view has no image or the copy could not be made.
  bool Open(Canvas& canvas, bool paletteOnly);
  // Open, and when the document's copy cannot be had, the out-of-memory message for the
  // dialog of `caption`, so that a dialog that does not open says why.
  bool OpenOrSay(Canvas& canvas, bool paletteOnly, const std::string& caption);
  bool IsOpen() const { return canvas_ != nullptr; }

  // Puts the backup back: the pixel block, or the palette record of a palette copy.
  // setPalette also sets the palette through the image (colour table and bitmap).
  void Restore(bool setPalette);
  // One run from the backup: restore, the operation, the view redrawn when asked.
  bool Run(const Operation& op, bool redraw);
  // One run for an operation that maps every pixel by itself alone (its result at a
  // pixel depends on that pixel and the parameters only): it runs on the pixels the view
  // shows and the view is redrawn from them, the document left as it was. Until the
  // next run, ShowOriginal, Commit or Close, the view's redraws show op's result
  // on the pixels it then shows. Where the view cannot be sampled (a selection, the
  // palette formats, nothing shown, no memory) it is a whole Run with the redraw.
  bool RunOnScreen(const Operation& op);
  // Whether the last run went to the screen alone, so that the document does not hold
  // its result.
  bool ShownOnScreenOnly() const { return screenOnly_; }
  // The pixels the view was last drawn from when that run went to the screen alone.
  const CImage* ScreenImage() const { return screenOnly_ ? &sample_.Image() : nullptr; }
  // The view shows the image as it was while the document keeps what it holds now.
  void ShowOriginal();
  // Redraws the view from the working image (from its screen's sample while the last
  // run went to the screen alone).
  void Redraw();

  // The working image's present state becomes one step of the history (an empty step
  // name for the adjustment dialogs): the backup's pixels go back into the document, and
  // the result is handed over as one operation with the history on. False (nothing
  // recorded, the history still off) when the result could not be kept.
  bool Commit(const std::string& stepName);
  // History on; without a commit the backup is put back and the view redrawn; the
  // document and the backup are let go. Safe to call more than once.
  void Close();

  bool Committed() const { return committed_; }
  // Whether the last run on the document was refused (the document is as it was): a
  // commit then records nothing.
  bool LastRunRefused() const { return refusedRun_; }
  // Whether the document's pixels are the backup's, byte for byte.
  bool HoldsBackup() const;
  bool PaletteOnly() const { return paletteOnly_; }
  CImage* WorkingImage() const { return working_.get(); }
  const CImage* BackupImage() const { return backup_.get(); }
  // The pixels of the view a run on the screen works on, and where they came from.
  const ScreenSample& Sample() const { return sample_; }
  Canvas* View() const { return canvas_; }

 private:
  // The view's redraws while a run went to the screen alone.
  bool ComposeBuffer(Canvas& view) override;
  // The run on the screen shown from now on (op kept for the redraws), or none.
  void ShowOnScreen(const Operation* op);
  // The view's redraws draw the document again.
  void LeaveRedraws();
  // The document's pixels back to the backup's when a whole run left its result there.
  void RestoreAfterWholeRun();

  Canvas* canvas_ = nullptr;
  CImagePtr working_;
  CImagePtr backup_;
  ScreenSample sample_;
  Operation screenOp_;
  bool paletteOnly_ = false;
  bool committed_ = false;
  bool screenOnly_ = false;
  // Whether the document may hold a run's result rather than the backup's pixels.
  bool documentRun_ = false;
  bool refusedRun_ = false;
};

}  // namespace adjust_ui
