#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/colors.h"
#include "platform/global_memory.h"

class CImage;
class QWidget;

// The dialogs and devices the File menu calls but does not own: the new-image dialog,
// the save-options dialog, the print dialog and image acquisition. Each default does
// nothing (the save-options default writes with the options the document already
// carries), so the menu works with whatever parts are there.
namespace FileMenu {

// What the new-image dialog leaves behind. The size, resolution, colour and name keep
// their values from one New to the next; NewImageColorBit (8, 24 or 32) is 0 when the
// dialog was cancelled, and New sets it back to 0 when it ends.
inline int32_t NewImageWidth = 0;
inline int32_t NewImageHeight = 0;
inline int32_t NewImageResolution = 0;
inline COLORREF NewImageBackColor = 0xFFFFFF;
inline int32_t NewImageColorBit = 0;
inline std::string NewImageName;

class NewImageDialog {
 public:
  virtual ~NewImageDialog() = default;
  // Shown modally; on OK it fills the new-image results above.
  virtual void Show(QWidget* /*owner*/) {}
};

// How a save through the save-options dialog came out.
enum class SaveOutcome { Cancelled, Written, Failed };

class SaveOptionsDialog {
 public:
  virtual ~SaveOptionsDialog() = default;
  // Asks for the options of format `code` and writes img to fileName with them (or a
  // converted copy of img where the format's page makes one). The document's name,
  // dirty flag and menus are the caller's: the dialog only writes.
  virtual SaveOutcome Run(QWidget* owner, CImage& img, int32_t code, const std::string& fileName);
};

class PrintDialog {
 public:
  virtual ~PrintDialog() = default;
  virtual void Show(QWidget* /*owner*/) {}
};

class ImageAcquisition {
 public:
  virtual ~ImageAcquisition() = default;
  // A packed device-independent bitmap from a scanner or camera, or null.
  virtual std::unique_ptr<platform::GlobalMemory> AcquireFromTwain(QWidget* /*owner*/) { return nullptr; }
};

// The parts the File menu calls; null ones use the defaults above.
struct Services {
  NewImageDialog* NewImage = nullptr;
  SaveOptionsDialog* SaveOptions = nullptr;
  PrintDialog* Print = nullptr;
  ImageAcquisition* Acquisition = nullptr;
};

}  // namespace FileMenu
