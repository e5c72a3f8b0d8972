#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <QImage>
#include <QWidget>

#include "dialogs/file_dialog_preview_worker.h"
#include "dialogs/file_dialog_thumbnail.h"

class QLabel;
class QPushButton;

// The frame or page (0-based) the open dialog's preview chose; the chosen file opens
// at it. Set to 0 when a preview panel is created and whenever it shows a new file,
// and kept after the dialog closes.
inline int32_t OpenFrameIndex = 0;

// The open dialog's preview panel: a 128 x 128 thumbnail of the selected file over the
// transparency checkerboard, the file's path, size, image size and depth, a warning in
// red when its extension belongs to another format, and buttons that step through the
// frames of GIF, TIFF and icon files and thumbnail databases.
//
// The picture is made on a worker thread; a newer selection abandons a preview that is
// still being made. The dialog embeds PicOpen and gives it back when it closes.
class FrmPreview : public QWidget {
  Q_OBJECT

 public:
  explicit FrmPreview(QWidget* parent = nullptr);
  ~FrmPreview() override;

  // Back to the empty panel of a new dialog (no file, "<" and ">" off, frame 0); the
  // dialog calls it as it embeds the panel, so no dialog shows the last one's file.
  void Load();
  // A file that exists: shows its first frame and counts its frames.
  void UpdateThumb(const std::string& fileName);
  // A folder, or a file that is empty or no regular file.
  void ClearThumb(const std::string& fileName);
  // Abandons any preview still being made; the dialog calls it when it closes.
  void Unload();

  // True while a preview is being made.
  bool Busy() const { return busy_; }
  // What the picture box shows.
  const QImage& Picture() const { return picture_; }
  int32_t FrameCount() const { return frameCount_; }

  QWidget* PicOpen = nullptr;
  QLabel* PicPreView = nullptr;
  QPushButton* CmdBefore = nullptr;
  QPushButton* CmdNext = nullptr;
  QLabel* lblPath = nullptr;
  QLabel* lblsize = nullptr;
  QLabel* lblFilesize = nullptr;
  QLabel* lblFrame = nullptr;

 private:
  void ShowFrame(bool newFile);
  void Deliver(uint64_t serial, bool newFile, const CommonDialog::PreviewResult& result);
  void OnCmdBefore();
  void OnCmdNext();
  void SetPicture(const QImage& picture);
  void SetFileSizeColor(const QColor& color);
  QString Compact(const QString& text, int width) const;

  QImage background_;
  QImage picture_;
  std::string fileName_;
  int32_t format_ = 0;
  int32_t frameCount_ = 1;
  uint64_t serial_ = 0;
  bool busy_ = false;
  std::shared_ptr<CommonDialog::ResultChannel> channel_;
};
