#include "platform/settings_store.h"

#include <QString>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/file_bytes.h"

// The file format is plain INI:
//   [Section]
//   key=value
// Text that could not stand as written (line breaks, backslashes, leading or trailing
// blanks, a leading quote, '=' in a key, ']' in a section name) is written with backslash
// escapes, and wrapped in double quotes where blanks at its edges must survive. Values
// never carry comments, so ';' and '#' inside a value are kept as they are.

namespace platform::SettingsStore {

namespace {

struct Entry {
  std::string key;
  std::string value;
};

// Names of sections and keys as they compare: the same for two names that differ only
// in case.
std::string Folded(const std::string& name) {
  std::string out(name);
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80) return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toUtf8().toStdString();
    c = char(std::tolower(u));
  }
  return out;
}

// Entries in file order, found through an index by folded key.
struct Section {
  std::string name;
  bool hasHeader = true;  // false for keys found before the first header
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> index;

  Entry* Find(const std::string& key) {
    const auto at = index.find(Folded(key));
    return at == index.end() ? nullptr : &entries[at->second];
  }
  void Add(const std::string& key, const std::string& value) {
    if (!index.emplace(Folded(key), entries.size()).second) return;  // the first one holds
    entries.push_back({key, value});
  }
  bool Remove(const std::string& key) {
    const auto at = index.find(Folded(key));
    if (at == index.end()) return false;
    entries.erase(entries.begin() + std::ptrdiff_t(at->second));
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i) index.emplace(Folded(entries[i].key), i);
    return true;
  }
};

struct State {
  std::mutex mutex;
  bool loaded = false;
  std::string loadedPath;
  std::vector<Section> sections;
  // Headed sections by folded name: their place in `sections`.
  std::unordered_map<std::string, size_t> sectionIndex;
  int batchDepth = 0;
  bool dirty = false;
  // What the last load found wrong with the file, until it is taken.
  ReadProblem problem;
};

State& TheState() {
  static State state;
  return state;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// ---- encoding -------------------------------------------------------------------

// `specials` are the characters that end the token on reading and so need an escape.
std::string Encode(const std::string& text, const char* specials, bool startIsSensitive) {
  bool quote = !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()) || text.front() == '"');
  if (startIsSensitive && !text.empty() && (text.front() == ';' || text.front() == '#' || text.front() == '['))
    quote = true;
  std::string out;
  out.reserve(text.size() + 2);
  if (quote) out += '"';
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      case '"':
        if (quote) out += "\\\"";
        else out += c;
        break;
      default:
        if (std::strchr(specials, c)) out += '\\';
        out += c;
    }
  }
  if (quote) out += '"';
  return out;
}

// Reads one token from `line` at `pos` up to an unescaped `stop` (not consumed) or the
// end of the line. Unknown escapes are kept as written, so hand-made files survive.
std::string Decode(const std::string& line, size_t& pos, char stop) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const bool quoted = pos < line.size() && line[pos] == '"';
  if (quoted) ++pos;
  std::string out;
  size_t keepTo = 0;  // length of `out` that trailing-blank trimming must not cut
  while (pos < line.size()) {
    const char c = line[pos];
    if (quoted && c == '"') {
      ++pos;
      // Whatever follows the closing quote up to the stop character is ignored.
      while (pos < line.size() && line[pos] != stop) ++pos;
      return out;
    }
    if (!quoted && c == stop) break;
    if (c == '\\' && pos + 1 < line.size()) {
      const char n = line[pos + 1];
      pos += 2;
      switch (n) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        case '\\': case '"': case '=': case ']': out += n; break;
        default:
          out += '\\';
          out += n;
      }
      keepTo = out.size();
      continue;
    }
    out += c;
    ++pos;
  }
  if (!quoted) {
    size_t end = out.size();
    while (end > keepTo && IsBlank(out[end - 1])) --end;
    out.resize(end);
  }
  return out;
}

std::string EncodeSection(const std::string& name) { return Encode(name, "]", false); }
std::string EncodeKey(const std::string& key) { return Encode(key, "=", true); }
std::string EncodeValue(const std::string& value) { return Encode(value, "", false); }

// ---- file -------------------------------------------------------------------------

std::string ConfigHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + "/.config";
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return std::string(pw->pw_dir) + "/.config";
  return ".config";
}

Section* FindSection(State& s, const std::string& name) {
  const auto at = s.sectionIndex.find(Folded(name));
  return at == s.sectionIndex.end() ? nullptr : &s.sections[at->second];
}

Section& AddSection(State& s, const std::string& name) {
  s.sectionIndex.emplace(Folded(name), s.sections.size());
  s.sections.push_back({name, true, {}, {}});
  return s.sections.back();
}

void Clear(State& s) {
  s.sections.clear();
  s.sectionIndex.clear();
}

void Parse(State& s, const std::string& text) {
  Clear(s);
  Section* current = nullptr;
  size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();

    size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos == line.size() || line[pos] == ';' || line[pos] == '#') continue;
    if (line[pos] == '[') {
      ++pos;
      const std::string name = Decode(line, pos, ']');
      // Repeated headers add to the section first seen under that name.
      current = FindSection(s, name);
      if (!current) current = &AddSection(s, name);
      continue;
    }
    const std::string key = Decode(line, pos, '=');
    if (pos >= line.size() || line[pos] != '=') continue;  // not a key line
    ++pos;
    const std::string value = Decode(line, pos, '\n');
    if (!current) {
      s.sections.push_back({"", false, {}, {}});
      current = &s.sections.back();
    }
    current->Add(key, value);
  }
}

std::string Serialize(const State& s) {
  std::string out;
  for (const Section& sec : s.sections) {
    if (sec.hasHeader) {
      if (!out.empty()) out += '\n';
      out += '[' + EncodeSection(sec.name) + "]\n";
    } else if (sec.entries.empty()) {
      continue;
    }
    for (const Entry& e : sec.entries) out += EncodeKey(e.key) + '=' + EncodeValue(e.value) + '\n';
  }
  return out;
}

// A settings file is a few hundred kilobytes even with thousands of swatches; anything
// far larger is no settings file.
constexpr uint64_t kMostSettingsBytes = uint64_t(16) << 20;

// Moves whatever stands at `path` out of the way under a name of its own beside it;
// that name, or empty when nothing could be moved.
std::string SetAside(const std::string& path) {
  for (int n = 0; n < 100; ++n) {
    std::string aside = path + ".unreadable";
    if (n > 0) aside += '.' + std::to_string(n);
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    return {};
  }
  return {};
}

// Reads the file whole when it is a regular file of settings size. A missing file is
// no problem; a folder, a device, a pipe, an endless or a huge file, or one that cannot
// be read is set aside, and the store starts from nothing.
void EnsureLoaded(State& s) {
  const std::string path = FilePath();
  if (s.loaded && s.loadedPath == path) return;
  s.loaded = true;
  s.loadedPath = path;
  s.dirty = false;
  Clear(s);
  struct stat st;
  // No file yet, a link to nothing, or no settings folder.
  if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, size);
  std::string text;
  bool ok = fd >= 0 && size <= kMostSettingsBytes;
  if (ok) {
    // One byte more than the limit shows a file that grows while it is read.
    text.resize(size_t(size) + 1);
    uint64_t done = 0;
    ok = ReadDescriptor(fd, 0, text.data(), text.size(), done) && done <= kMostSettingsBytes;
    text.resize(size_t(done));
  }
  if (fd >= 0) ::close(fd);
  if (ok) {
    Parse(s, text);
    return;
  }
  s.problem = {path, SetAside(path)};
}

// Writes beside the target and renames over it, so a failed write or a crash leaves the
// old file or the new one, never a part of either. The rename is not preceded by a
// flush to the disk: that waited milliseconds on every dialog's OK, and the usual
// Linux file systems put a file that replaces another by rename on the disk first.
void WriteFile(State& s) {
  namespace fs = std::filesystem;
  const fs::path target(s.loadedPath);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  std::string tmp = target.string() + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return;  // still dirty: the changes wait for the next write
  const std::string text = Serialize(s);
  bool ok = true;
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += size_t(n);
  }
  if (close(fd) != 0) ok = false;
  if (ok) ok = std::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    std::remove(tmp.c_str());
    return;
  }
  s.dirty = false;
}

void Changed(State& s) {
  s.dirty = true;
  if (s.batchDepth == 0) WriteFile(s);
}

}  // namespace

std::string FilePath() { return ConfigHome() + "/DravnTessaLine/settings.ini"; }

void Reload() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  Clear(s);
  s.dirty = false;
  s.problem = {};
}

ReadProblem TakeReadProblem() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  return std::exchange(s.problem, ReadProblem{});
}

bool HasUnwrittenChanges() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.loaded && s.dirty && s.batchDepth == 0;
}

std::string GetSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  if (Section* sec = FindSection(s, section))
    if (const Entry* e = sec->Find(key)) return e->value;
  return defaultValue;
}

void SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  Section* sec = FindSection(s, section);
  if (!sec) sec = &AddSection(s, section);
  if (Entry* e = sec->Find(key)) {
    if (e->value == value) return;
    e->value = value;
  } else {
    sec->Add(key, value);
  }
  Changed(s);
}

void DeleteSetting(const std::string& section, const std::string& key) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  Section* sec = FindSection(s, section);
  if (sec && sec->Remove(key)) Changed(s);
}

void DeleteSection(const std::string& section) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  const auto at = s.sectionIndex.find(Folded(section));
  if (at == s.sectionIndex.end()) return;
  s.sections.erase(s.sections.begin() + std::ptrdiff_t(at->second));
  s.sectionIndex.clear();
  for (size_t i = 0; i < s.sections.size(); ++i)
    if (s.sections[i].hasHeader) s.sectionIndex.emplace(Folded(s.sections[i].name), i);
  Changed(s);
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& section) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  std::vector<std::pair<std::string, std::string>> all;
  if (const Section* sec = FindSection(s, section))
    for (const Entry& e : sec->entries) all.emplace_back(e.key, e.value);
  return all;
}

Batch::Batch() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  ++s.batchDepth;
}

Batch::~Batch() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (--s.batchDepth == 0 && s.dirty && s.loaded) WriteFile(s);
}

}  // namespace platform::SettingsStore
