#pragma once

// What the user is told when the settings file fails the editor: at start when it could
// not be read (the defaults are used), at exit when the changes could not be written.
namespace SettingsWarnings {

// After the settings are loaded: a box when the file was set aside; nothing otherwise.
void ReportUnreadableFile();

// After the settings are written back at exit: a box when the file does not hold the
// changes (a read-only settings folder, a full disk); nothing otherwise.
void ReportUnwrittenChanges();

}  // namespace SettingsWarnings
