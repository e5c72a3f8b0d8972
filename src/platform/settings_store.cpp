#include "platform/settings_store.h"

#include <QString>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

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

struct Section {
  std::string name;
  bool hasHeader = true;  // false for keys found before the first header
  std::vector<Entry> entries;
};

struct State {
  std::mutex mutex;
  bool loaded = false;
  std::string loadedPath;
  std::vector<Section> sections;
  int batchDepth = 0;
  bool dirty = false;
};

State& TheState() {
  static State state;
  return state;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() == b.size()) {
    bool ascii = true, equal = true;
    for (size_t i = 0; i < a.size(); ++i) {
      const unsigned char ca = a[i], cb = b[i];
      if (ca >= 0x80 || cb >= 0x80) {
        ascii = false;
        break;
      }
      if (ca != cb && std::tolower(ca) != std::tolower(cb)) equal = false;
    }
    if (ascii) return equal;
  }
  return QString::fromUtf8(a.data(), qsizetype(a.size()))
             .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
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
  for (Section& sec : s.sections)
    if (sec.hasHeader && SameName(sec.name, name)) return &sec;
  return nullptr;
}

Entry* FindEntry(Section& sec, const std::string& key) {
  for (Entry& e : sec.entries)
    if (SameName(e.key, key)) return &e;
  return nullptr;
}

void Parse(State& s, const std::string& text) {
  s.sections.clear();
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
      if (!current) {
        s.sections.push_back({name, true, {}});
        current = &s.sections.back();
      }
      continue;
    }
    const std::string key = Decode(line, pos, '=');
    if (pos >= line.size() || line[pos] != '=') continue;  // not a key line
    ++pos;
    const std::string value = Decode(line, pos, '\n');
    if (!current) {
      s.sections.push_back({"", false, {}});
      current = &s.sections.back();
    }
    if (!FindEntry(*current, key)) current->entries.push_back({key, value});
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

void EnsureLoaded(State& s) {
  const std::string path = FilePath();
  if (s.loaded && s.loadedPath == path) return;
  s.loaded = true;
  s.loadedPath = path;
  s.dirty = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    s.sections.clear();
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Parse(s, text);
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
  if (fd < 0) return;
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
  s.sections.clear();
  s.dirty = false;
}

std::string GetSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  if (Section* sec = FindSection(s, section))
    if (const Entry* e = FindEntry(*sec, key)) return e->value;
  return defaultValue;
}

void SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  Section* sec = FindSection(s, section);
  if (!sec) {
    s.sections.push_back({section, true, {}});
    sec = &s.sections.back();
  }
  if (Entry* e = FindEntry(*sec, key)) {
    if (e->value == value) return;
    e->value = value;
  } else {
    sec->entries.push_back({key, value});
  }
  Changed(s);
}

void DeleteSetting(const std::string& section, const std::string& key) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  Section* sec = FindSection(s, section);
  if (!sec) return;
  for (auto it = sec->entries.begin(); it != sec->entries.end(); ++it) {
    if (SameName(it->key, key)) {
      sec->entries.erase(it);
      Changed(s);
      return;
    }
  }
}

void DeleteSection(const std::string& section) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  for (auto it = s.sections.begin(); it != s.sections.end(); ++it) {
    if (it->hasHeader && SameName(it->name, section)) {
      s.sections.erase(it);
      Changed(s);
      return;
    }
  }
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
