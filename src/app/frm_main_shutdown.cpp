// Closing the window: the documents first, then the unload.
#include <QCloseEvent>
#include <QSessionManager>

#include "app/frm_main.h"
#include "app/long_load.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "settings/settings_warnings.h"

void FrmMain::closeEvent(QCloseEvent* event) {
  if (unloaded_) return event->accept();
  // The document being read has no tab yet; the window closes once it is in.
  if (LongLoad::Busy()) return event->ignore();
  // Last tab first; a Cancel keeps the window and the documents not yet closed.
  if (!CloseAllDocuments()) return event->ignore();
  Unload();
  event->accept();
}

void FrmMain::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  Shell::MusicState = 5;
  // The music thread is asked to stop and joined, never cut off inside the synthesiser.
  services_.Music->Stop();
  SaveSettings();
  SettingsWarnings::ReportUnwrittenChanges();
  services_.Music->CloseDevice();
  services_.Quit();
  Shell::FrmMainInstance = nullptr;
}

void FrmMain::OnCommitDataRequest(QSessionManager& manager) {
#ifndef QT_NO_SESSIONMANAGER
  if (unloaded_) return;
  bool unsaved = false;
  for (int16_t i = 0; i < tabDocument_->PanelCount(); ++i)
    if (const DocumentView* view = Canvas(Shell::TabCanvasMap[size_t(i)])) unsaved = unsaved || NeedsSavePrompt(*view);
  // Without a chance to ask, the session's end is refused rather than the work thrown away.
  if (unsaved && !manager.allowsInteraction()) return manager.cancel();
  if (!CloseAllDocuments()) return manager.cancel();
  if (unsaved) manager.release();
  Unload();
#else
  (void)manager;
#endif
}
