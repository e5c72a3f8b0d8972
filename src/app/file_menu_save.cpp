// File > Save and Save As.
#include <QDir>

#include "app/document_paths.h"
#include "app/document_view.h"
#include "app/file_menu.h"
#include "app/file_menu_save_options.h"
#include "app/frm_main.h"
#include "app/save_as_lists.h"
#include "dialogs/common_dialog.h"
#include "formats/image_format.h"
#include "settings/app_settings.h"
#include "image/cimage.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kStop = 0x10;
constexpr int32_t kInformation = 64;
constexpr int32_t kExclamation = 0x30;
constexpr int32_t kSecondButtonDefault = 0x100;
// The icon directory stores sizes in a byte; the lists keep icons below that.
constexpr int32_t kLargestIconSide = 255;

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t cut = path.find_last_of("/\\");
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut) || dot == cut + 1) return path;
  return path.substr(0, dot);
}

void ReportFailedWrite(const std::string& path) {
  MessageBox::ShowMessageBox("无法保存文件“" + path + "”。\n请检查磁盘空间和写入权限，或换一种格式保存。", kStop,
                             "错误", 0);
}

// Our writers keep one frame, so writing back over a file of several loses the rest;
// "No", the default, saves elsewhere instead. IdYes, IdNo or IdCancel.
int32_t AskOverwriteFrames(const CImage& img, int32_t frames) {
  return MessageBox::ShowMessageBox("文件“" + DocumentPaths::FileNamePart(img.FileName()) + "”含有" +
                                        std::to_string(frames) +
                                        "帧（页），保存只能写入当前这一帧，其余的将会丢失。\n"
                                        "要覆盖原文件吗？选择“否”可另存为新文件。",
                                    kExclamation | kSecondButtonDefault, "", 3);
}

}  // namespace

bool FileMenuCommands::Save(DocumentView& view) {
  CImage* img = view.Cimg();
  if (!img) return false;
  // A document that came from a file and has not changed since is that file already;
  // writing it again would only re-encode it (a JPEG at another quality).
  if (img->RawImageFormat() != ImageFormatUnknown && !view.ImageChanged()) return false;
  if (img->RawPixelFormat() != img->PixelFormat()) return SaveAs(view);
  if (img->RawImageFormat() == ImageFormatUnknown) return SaveAs(view);
  // A provisional name, a copy's name or a thumbnail database is no file to write over.
  if (!view.Origin.HasRealPath) return SaveAs(view);

  if (FileMenu::IsReadOnlyFormat(img->RawImageFormat())) {
    if (AppSettings::ShowPromptSaveNotSupported) {
      int32_t buttons = kInformation;
      std::string title = "提示";
      bool show = AppSettings::ShowPromptSaveNotSupported;
      MessageBox::ShowMessageBox("很抱歉，WMF、EMF、PSD、DCM、PCD等图像无法保存为原始格式，请选择其他格式保存.", buttons,
                                 title, 0, 0, "不再提示", show);
      AppSettings::ShowPromptSaveNotSupported = show;
    }
    return SaveAs(view);
  }
  // The file at the document's path is of the format it was read or written in; a
  // record of another (a copy's, say) is no reason to write over it in that one.
  if (img->RawImageFormat() != view.Origin.FileFormat) return SaveAs(view);

  if (view.Origin.FrameCount > 1) {
    const int32_t answer = AskOverwriteFrames(*img, view.Origin.FrameCount);
    if (answer == MessageBox::IdNo) return SaveAs(view);
    if (answer != MessageBox::IdYes) return false;
  }
  return WriteInPlace(view, *img);
}

bool FileMenuCommands::WriteInPlace(DocumentView& view, CImage& img) {
  const int32_t code = img.RawImageFormat();
  const int32_t rawPixelFormat = img.RawPixelFormat();
  if (code == ImageFormatJpg && rawPixelFormat == PixelFormat8bppGray) {
    MessageBox::ShowMessageBox("很抱歉，无法保留原始的灰度格式，将转换为24位JPG图像.", 0, "", 5);
    img.SetRawPixelFormat(PixelFormat24bppRGB);
  }
  const std::string path = img.FileName();
  if (!img.SavePictureToFile(path, code, FileMenu::StoredSaveOptions(img, code))) {
    // Nothing changed on disk, so the document stays as it was, changes and all.
    img.SetRawPixelFormat(rawPixelFormat);
    ReportFailedWrite(DocumentPaths::WrittenPath(path));
    return false;
  }
  // The file now holds the one frame written; with the upper-case setting it may be a
  // file of another name, which is where the document now lives.
  view.Origin.FrameCount = 1;
  if (DocumentPaths::WrittenPath(path) != path) TakeNewPath(view, path, code);
  AfterSave(view);
  return true;
}

bool FileMenuCommands::SaveAs(DocumentView& view) {
  CImage* img = view.Cimg();
  if (!img) return false;
  const SaveAsLists::List* list = SaveAsLists::ListFor(img->PixelFormat());
  if (!list) return false;
  const int32_t own = SaveAsLists::SaveAsFilterIndex(*list, img->RawImageFormat());
  int32_t filterIndex = own;
  std::string filter = SaveAsLists::FilterString(*list);

  // A document with a file starts at that file; one without (a new image, a thumbnail
  // out of a database) at the last folder used, under its bare name.
  // When the list has no entry for the document's format, its extension would name a
  // format that is not written: the name goes without it and gets the chosen type's.
  const bool ownEntry = SaveAsLists::EntryAt(*list, own)->Code == img->RawImageFormat();
  std::string fileName = ownEntry ? img->FileName() : WithoutExtension(img->FileName());
  std::string initialDir = img->FileName();
  if (!view.Origin.HasRealPath) {
    const std::string bare = DocumentPaths::FileNamePart(img->FileName());
    fileName = img->RawImageFormat() == ImageFormatThumbNail ? WithoutExtension(bare) : bare;
    initialDir = SaveAsStartFolder();
  }
  const std::string path =
      CommonDialog::ShowFileDialog(window_, fileName, initialDir, filter, filterIndex, "另存为", false, nullptr);
  if (path.empty()) return false;
  const SaveAsLists::Entry* entry = SaveAsLists::EntryAt(*list, filterIndex);
  if (!entry) return false;
  lastFolder_ = DocumentPaths::FolderPart(path);

  const bool deep = list->PixelFormat == PixelFormat32bppARGB || list->PixelFormat == PixelFormat24bppRGB;
  if (entry->Code == ImageFormatIco && deep && (img->Width() > kLargestIconSide || img->Height() > kLargestIconSide)) {
    MessageBox::ShowMessageBox("图标的宽度和高度都必须小于256像素，图像没有保存。请选择其他格式保存。", kInformation, "提示", 0);
    return false;
  }

  const int32_t rawBefore = img->RawImageFormat();
  if (SaveAsLists::AsksForOptions(entry->Code)) {
    switch (services_.SaveOptions->Run(window_, *img, entry->Code, path)) {
      case FileMenu::SaveOutcome::Cancelled:
        return false;
      case FileMenu::SaveOutcome::Failed:
        ReportFailedWrite(DocumentPaths::WrittenPath(path));
        return false;
      case FileMenu::SaveOutcome::Written:
        break;
    }
    // The document moves to the new file when it was of that format already, or of
    // one that cannot be written back; otherwise the file is a copy in another format.
    if (rawBefore == entry->Code || FileMenu::IsReadOnlyFormat(rawBefore)) TakeNewPath(view, path, entry->Code);
    AfterSave(view);
    return true;
  }

  if (!img->SavePictureToFile(path, entry->Code, ImageSaveOptions{})) {
    ReportFailedWrite(DocumentPaths::WrittenPath(path));
    return false;
  }
  const bool pngOfNewImage = list->PixelFormat == PixelFormat32bppARGB && entry->Code == ImageFormatPng &&
                             img->RawImageFormat() == ImageFormatPng;
  if (pngOfNewImage || filterIndex == own) TakeNewPath(view, path, entry->Code);
  img->SetRawPixelFormat(img->PixelFormat());
  AfterSave(view);
  return true;
}

void FileMenuCommands::TakeNewPath(DocumentView& view, const std::string& path, int32_t format) {
  view.Cimg()->SetFileName(DocumentPaths::WrittenPath(path));
  view.Origin = DocumentOrigin{true, 1, format};
  window_->RenewTabCaption(view);
}

void FileMenuCommands::AfterSave(DocumentView& view) {
  view.SetImageChanged(false);
  window_->UpdateFileMenu(view);
}

std::string FileMenuCommands::SaveAsStartFolder() const {
  if (!lastFolder_.empty() && QDir(QString::fromStdString(lastFolder_)).exists()) return lastFolder_;
  return QDir::homePath().toStdString();
}
