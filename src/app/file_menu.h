#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/file_menu_services.h"
#include "app/frm_main_services.h"

class CImage;
class DocumentView;
class FrmMain;
class FrmPreview;

// The File menu of the main window: New, Open, Acquire, Save, Save As, Print, Close,
// Close all and Exit. Clicks on other menus go on to `next`.
class FileMenuCommands : public MainWindowServices::MenuCommands {
 public:
  explicit FileMenuCommands(FileMenu::Services services = {}, MainWindowServices::MenuCommands* next = nullptr);
  ~FileMenuCommands() override;
  // The window the commands act on; set once it exists.
  void SetWindow(FrmMain* window) { window_ = window; }

  bool OnMenuClick(const std::string& array, int16_t index) override;
  // The close prompt's Save: true only when the document's file was written.
  bool SaveDocument(DocumentView& view) override;

  void New();
  void Open();
  void Acquire();
  // Both act on the given view (the active one from the menu); true once written.
  bool Save(DocumentView& view);
  bool SaveAs(DocumentView& view);
  void Print();
  void Close();
  void CloseAll();
  void Exit();

  // The folder Save As starts in for a document without a file of its own.
  const std::string& LastFolder() const { return lastFolder_; }

 private:
  bool WriteInPlace(DocumentView& view, CImage& img);
  void AfterSave(DocumentView& view);
  void TakeNewPath(DocumentView& view, const std::string& path, int32_t format);
  std::string SaveAsStartFolder() const;
  FrmPreview* PreviewPanel();

  FileMenu::Services services_;  // every part set: the defaults stand in for the ones left out
  MainWindowServices::MenuCommands* next_;
  FrmMain* window_ = nullptr;
  std::string lastFolder_;
  std::unique_ptr<FrmPreview> preview_;
};
