#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {

// The per-user settings store of the application "Dravn TessaLine": sections of keys
// with text values, kept in $XDG_CONFIG_HOME/DravnTessaLine/settings.ini (UTF-8).
// Sections and keys are compared without regard to case. Every change is written at
// once, atomically (temporary file and rename), keeping entries this program does not
// know. A batch defers the writes until it ends.
namespace SettingsStore {

std::string GetSetting(const std::string& section, const std::string& key,
                       const std::string& defaultValue = "");
void SaveSetting(const std::string& section, const std::string& key, const std::string& value);
void DeleteSetting(const std::string& section, const std::string& key);
void DeleteSection(const std::string& section);
// All keys of a section with their values, in file order.
std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& section);

// The file in use; tests point XDG_CONFIG_HOME at a temporary folder.
std::string FilePath();
// Drops what was read, so the next call reads the file again.
void Reload();

// A settings file that could not be read as one (a folder, a device, a pipe, a file
// that is endless, huge or unreadable) is moved aside and the store starts empty, so
// every value takes its default.
struct ReadProblem {
  std::string Path;     // empty: the file was read, or there was none
  std::string MovedTo;  // where it went; empty when it could not be moved
};
// What the load found (loading the file first if it has not been), once: a second call
// gives an empty problem.
ReadProblem TakeReadProblem();

// True when changes have been made that the file does not hold: its last write failed
// (a read-only folder, a full disk).
bool HasUnwrittenChanges();

class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

}  // namespace SettingsStore
}  // namespace platform
