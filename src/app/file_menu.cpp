#include "app/file_menu.h"

#include <vector>

#include "app/document_paths.h"
#include "app/document_view.h"
#include "app/file_menu_open_filter.h"
#include "app/frm_main.h"
#include "controls/tab_header.h"
#include "dialogs/common_dialog.h"
#include "dialogs/frm_preview.h"
#include "image/cimage.h"

namespace {

// The name an acquired picture carries until it is saved somewhere.
constexpr const char* kAcquiredName = "\\未标题";

// The parts a caller leaves out: no dialog shows, nothing is acquired, and a save asks
// nothing and writes with the options the document carries.
FileMenu::NewImageDialog g_noNewImageDialog;
FileMenu::SaveOptionsDialog g_storedOptions;
FileMenu::PrintDialog g_noPrintDialog;
FileMenu::ImageAcquisition g_noAcquisition;

template <class Part>
Part* OrDefault(Part* given, Part& fallback) {
  return given ? given : &fallback;
}

}  // namespace

FileMenuCommands::FileMenuCommands(FileMenu::Services services, MainWindowServices::MenuCommands* next)
    : services_{OrDefault(services.NewImage, g_noNewImageDialog), OrDefault(services.SaveOptions, g_storedOptions),
                OrDefault(services.Print, g_noPrintDialog), OrDefault(services.Acquisition, g_noAcquisition)},
      next_(next) {}

FileMenuCommands::~FileMenuCommands() = default;

bool FileMenuCommands::OnMenuClick(const std::string& array, int16_t index) {
  if (array != "File") return next_ && next_->OnMenuClick(array, index);
  if (!window_) return false;
  switch (index) {
    case 0: New(); break;
    case 1: Open(); break;
    case 2: Acquire(); break;
    case 5: if (window_->TabDocument()->PanelCount() > 0) Save(window_->ActiveCanvas()); break;
    case 6: if (window_->TabDocument()->PanelCount() > 0) SaveAs(window_->ActiveCanvas()); break;
    case 8: Print(); break;
    case 12: Close(); break;
    case 13: CloseAll(); break;
    case 14: Exit(); break;
    default: break;  // separators, the recent-file and batch submenus
  }
  return true;
}

bool FileMenuCommands::SaveDocument(DocumentView& view) { return window_ && Save(view); }

void FileMenuCommands::New() {
  services_.NewImage->Show(window_);
  if (FileMenu::NewImageColorBit == 0) return;
  window_->NewDocument([](DocumentView& view) {
    return view.CreateNewImage(FileMenu::NewImageWidth, FileMenu::NewImageHeight, FileMenu::NewImageColorBit,
                               FileMenu::NewImageBackColor, FileMenu::NewImageResolution, FileMenu::NewImageName);
  });
  FileMenu::NewImageColorBit = 0;
}

void FileMenuCommands::Open() {
  std::string filter = FileMenu::OpenFilter();
  int32_t filterIndex = 0;
  const std::string result =
      CommonDialog::ShowFileDialog(window_, "", "", filter, filterIndex, "打开", true, PreviewPanel());
  if (result.empty()) return;
  std::vector<std::string> files;
  CommonDialog::SplitMultiSelect(files, result);
  if (!files.empty()) lastFolder_ = DocumentPaths::FolderPart(files.front());
  // The chosen frame stays chosen: later opens (drops, recent files) read it too.
  window_->OpenDocuments(files);
}

FrmPreview* FileMenuCommands::PreviewPanel() {
  // One panel serves every open dialog; the dialog borrows it and gives it back.
  if (!preview_) preview_ = std::make_unique<FrmPreview>();
  return preview_.get();
}

void FileMenuCommands::Acquire() {
  std::unique_ptr<platform::GlobalMemory> dib = services_.Acquisition->AcquireFromTwain(window_);
  if (!dib) return;
  window_->NewDocument([&](DocumentView& view) {
    if (!view.LoadPictureFromDib(*dib)) return false;
    view.Cimg()->SetFileName(kAcquiredName);
    return true;
  });
}

void FileMenuCommands::Print() { services_.Print->Show(window_); }

void FileMenuCommands::Close() {
  if (window_->TabDocument()->PanelCount() > 0) window_->CloseDocument(window_->TabDocument()->CurrentPanel());
}

void FileMenuCommands::CloseAll() { window_->CloseAllDocuments(); }

void FileMenuCommands::Exit() { window_->close(); }
