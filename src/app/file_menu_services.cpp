#include "app/file_menu_services.h"

#include "app/file_menu_save_options.h"
#include "image/cimage.h"

namespace FileMenu {

SaveOutcome SaveOptionsDialog::Run(QWidget* /*owner*/, CImage& img, int32_t code, const std::string& fileName) {
  // Without the dialog, a format is written with the choices the document kept.
  return img.SavePictureToFile(fileName, code, StoredSaveOptions(img, code)) ? SaveOutcome::Written
                                                                             : SaveOutcome::Failed;
}

}  // namespace FileMenu
