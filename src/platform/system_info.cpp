/*
 * Gathers facts about the machine from text files under a root directory and from operating system
 * and Qt calls wrapped in SystemCalls. SystemInfo reads each file through ReadText or ReadLine,
 * and the small parsers at the top turn the text into numbers and names. What cannot be read or
 * parsed becomes an empty optional, an empty list or a default rather than an error. Nothing is
 * kept between calls, so every query reads its sources afresh. The root and the SystemCalls object
 * are both given to the constructor, so a query can run against a prepared directory tree.
 */
#include "platform/system_info.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/pixel_math.h"

namespace platform {

namespace {

// /proc/cpuinfo of a large machine runs to some hundred kilobytes; nothing we read
// is near this.
constexpr std::streamsize kMostText = 8 << 20;

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Reads a leading decimal number and ignores what follows it, so "12 kB" gives 12. Blank text,
// text without a leading number and values beyond 64 bits give nothing. errno is cleared first
// because strtoll sets it on overflow but does not reset it on success.
std::optional<int64_t> ToInt(const std::string& s) {
  const std::string t = Trim(s);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str()) return std::nullopt;
  return int64_t(v);
}

// An os-release value: quoted with " or ' (backslash escapes inside double quotes), or bare.
std::string Unquote(const std::string& raw) {
  const std::string v = Trim(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      // The bound keeps the skip from landing on the closing quote: a backslash directly before
      // that quote is kept as an ordinary character.
      if (v.front() == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
      out += v[i];
    }
    return out;
  }
  return v;
}

// The "cpu MHz" of /proc/cpuinfo ("2695.948") to whole MHz, halves to even.
std::optional<int64_t> WholeMhz(const std::string& text) {
  char* end = nullptr;
  const double mhz = std::strtod(text.c_str(), &end);
  // Written as !(mhz > 0) so that NaN is refused too. The upper bound also turns away infinity and
  // keeps the cast below within range.
  if (end == text.c_str() || !(mhz > 0) || mhz > 1e7) return std::nullopt;
  return int64_t(std::nearbyint(mhz));
}

// kHz of the cpufreq files to whole MHz.
std::optional<int64_t> KhzToMhz(const std::optional<int64_t>& khz) {
  // 2695948 kHz becomes 2695.948 and then 2696 MHz.
  if (!khz || *khz < 0) return std::nullopt;
  return RoundHalfEven64(double(*khz) / 1000.0);
}

const SystemCalls& RealCalls() {
  static const SystemCalls calls;
  return calls;
}

}  // namespace

// ---- the real system calls ----

std::optional<KernelName> SystemCalls::Uname() const {
  utsname u{};
  if (::uname(&u) != 0) return std::nullopt;
  return KernelName{u.release, u.nodename};
}

std::optional<std::string> SystemCalls::UserName() const {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, so a fixed size stands in.
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r reports an unknown user as success with a null result, so both have to be tested.
  // The name points into the local buffer and must be copied out before returning.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return std::nullopt;
  return std::string(found->pw_name);
}

std::optional<ScreenMode> SystemCalls::PrimaryScreen() const {
  // A bare core application has no screens.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return std::nullopt;
  // Qt gives the size in device-independent pixels; the ratio brings it back to physical ones. A
  // width of 1280 at ratio 1.5 gives 1920.
  const double ratio = s->devicePixelRatio();
  ScreenMode m;
  m.Width = RoundHalfEven(s->size().width() * ratio);
  m.Height = RoundHalfEven(s->size().height() * ratio);
  m.Depth = s->depth();
  m.RefreshHz = RoundHalfEven(s->refreshRate());
  return m;
}

// getifaddrs lists an interface once per address, so entries are merged by name. Index and flags
// come from the first entry of a name, and the first IPv4 address found is the one kept.
std::vector<InterfaceAddress> SystemCalls::Interfaces() const {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const InterfaceAddress& i) { return i.Name == a->ifa_name; });
    if (it == out.end()) {
      InterfaceAddress i;
      i.Name = a->ifa_name;
      i.Index = ::if_nametoindex(a->ifa_name);
      i.Up = (a->ifa_flags & IFF_UP) != 0;
      i.Loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
      out.push_back(i);
      it = out.end() - 1;
    }
    // ifa_addr can be null for an interface without an address, so it is tested before its family
    // is read.
    if (!it->Ipv4 && a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
      sockaddr_in in{};
      std::memcpy(&in, a->ifa_addr, sizeof in);
      std::array<uint8_t, 4> bytes{};
      std::memcpy(bytes.data(), &in.sin_addr.s_addr, 4);  // network order: first byte first
      it->Ipv4 = bytes;
    }
  }
  ::freeifaddrs(list);
  return out;
}

LocaleNames SystemCalls::Locale() const {
  const QLocale l = QLocale::system();
  // The C locale stands for no particular language or country, so both names stay empty.
  if (l.language() == QLocale::C) return {};
  LocaleNames n;
  if (l.territory() != QLocale::AnyTerritory) n.Country = QLocale::territoryToString(l.territory()).toStdString();
  n.Language = QLocale::languageToString(l.language()).toStdString();
  return n;
}

// An unset variable and one set to nothing both come back as an empty string.
std::string SystemCalls::Environment(const std::string& name) const {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

// ---- the provider ----

SystemInfo::SystemInfo(std::string root, const SystemCalls* calls)
    : root_(std::move(root)), calls_(calls ? calls : &RealCalls()) {
  // Path simply joins root and relative name, so the root must end in a slash. An empty root
  // becomes "/", which makes "proc/meminfo" the real /proc/meminfo. A SystemCalls object passed in
  // is held by pointer and has to outlive this one.
  if (root_.empty() || root_.back() != '/') root_.push_back('/');
}

std::string SystemInfo::Path(const std::string& rel) const { return root_ + rel; }

std::optional<std::string> SystemInfo::ReadText(const std::string& rel) const {
  std::ifstream in(Path(rel), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[16384];
  // Reads until the stream ends instead of asking for the size first, because files under /proc
  // report a size of zero. Text beyond kMostText is cut off without an error.
  while (in && std::streamsize(text.size()) < kMostText) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, size_t(in.gcount()));
  }
  // Reaching the end sets the fail and eof bits, which is normal here; only the bad bit means that
  // reading itself broke.
  if (in.bad()) return std::nullopt;
  return text;
}

// A blank first line counts as no value, the same as a missing file. Callers that need a number
// pass value_or("") to ToInt, which then yields nothing.
std::optional<std::string> SystemInfo::ReadLine(const std::string& rel) const {
  const std::optional<std::string> text = ReadText(rel);
  if (!text) return std::nullopt;
  const std::string line = Trim(text->substr(0, text->find('\n')));
  if (line.empty()) return std::nullopt;
  return line;
}

// An interface backed by hardware has a "device" entry in sysfs, while bridges and similar virtual
// ones have none. The callers use this to rank interfaces, not to exclude them. The error code
// overload makes a failed lookup count as false.
bool SystemInfo::HasDeviceLink(const std::string& iface) const {
  std::error_code ec;
  return std::filesystem::exists(Path("sys/class/net/" + iface + "/device"), ec);
}

std::string SystemInfo::OsPrettyName() const {
  for (const char* rel : {"etc/os-release", "usr/lib/os-release"}) {
    const std::optional<std::string> text = ReadText(rel);
    if (!text) continue;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line))
      if (line.rfind("PRETTY_NAME=", 0) == 0) {
        const std::string v = Unquote(line.substr(12));
        // An empty value does not end the search; a later PRETTY_NAME line in the same file can
        // still supply the name.
        if (!v.empty()) return v;
      }
    break;  // the first file that exists is the one that counts
  }
  return "Linux";
}

MemoryFacts SystemInfo::Memory() const {
  MemoryFacts m;
  const std::optional<std::string> text = ReadText("proc/meminfo");
  if (!text) return m;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    // Picks the field that this key fills, or null for the many keys not needed. A field whose
    // line is absent, malformed or negative stays empty, independently of the others.
    std::optional<int64_t>* slot = key == "MemTotal"       ? &m.TotalKb
                                   : key == "SwapTotal"    ? &m.SwapTotalKb
                                   : key == "MemAvailable" ? &m.AvailableKb
                                   : key == "SwapFree"     ? &m.SwapFreeKb
                                                           : nullptr;
    if (slot) {
      std::string v = line.substr(colon + 1);
      if (const size_t unit = v.find("kB"); unit != std::string::npos) v.resize(unit);
      if (std::optional<int64_t> kb = ToInt(v); kb && *kb >= 0) *slot = kb;
    }
  }
  return m;
}

std::optional<std::array<uint8_t, 4>> SystemInfo::Ipv4Address() const {
  std::vector<InterfaceAddress> list = calls_->Interfaces();
  // The pairs point into list, which therefore must stay unchanged until the address has been
  // copied out.
  std::vector<std::pair<bool, const InterfaceAddress*>> usable;
  for (const InterfaceAddress& i : list)
    if (i.Up && !i.Loopback && i.Ipv4) usable.push_back({HasDeviceLink(i.Name), &i});
  // Hardware interfaces come first, then the lower index: an adapter with index 5 beats a bridge
  // with index 2.
  std::stable_sort(usable.begin(), usable.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first;
    return a.second->Index < b.second->Index;
  });
  if (usable.empty()) return std::nullopt;
  return usable.front().second->Ipv4;
}

std::vector<std::array<uint8_t, 6>> SystemInfo::EthernetAddresses() const {
  struct Candidate {
    bool Physical;
    int64_t Index;
    std::array<uint8_t, 6> Address;
  };
  std::vector<Candidate> found;
  std::error_code ec;
  // With the error code, a directory that cannot be opened yields no entries, and the result is
  // empty.
  for (const auto& entry : std::filesystem::directory_iterator(Path("sys/class/net"), ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "lo") continue;
    const std::string dir = "sys/class/net/" + name + "/";
    if (ToInt(ReadLine(dir + "type").value_or("")) != 1) continue;  // ARPHRD_ETHER (Wi-Fi too)
    const std::optional<std::string> text = ReadLine(dir + "address");
    if (!text) continue;
    std::array<uint8_t, 6> a{};
    unsigned v[6];
    char tail = 0;
    // The trailing %c catches anything after the sixth byte: a longer address converts seven items
    // and is refused, as is a shorter one with fewer than six.
    if (std::sscanf(text->c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail) != 6)
      continue;
    bool zero = true;
    for (int k = 0; k < 6; ++k) {
      a[size_t(k)] = uint8_t(v[k]);
      zero = zero && v[k] == 0;
    }
    if (zero) continue;  // no address at all, not an adapter's
    // An interface without a readable index gets the largest one, so it sorts behind its peers.
    found.push_back({HasDeviceLink(name), ToInt(ReadLine(dir + "ifindex").value_or("")).value_or(INT64_MAX), a});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.Physical != b.Physical) return a.Physical;
    return a.Index < b.Index;
  });
  std::vector<std::array<uint8_t, 6>> out;
  for (const Candidate& c : found) out.push_back(c.Address);
  return out;
}

// Gives one entry per physical package, not per logical processor. The text is first split into
// blocks at blank lines; then the first block of each package supplies its facts, and later blocks
// with the same package id are skipped. Two packages of eight logical processors each give two
// entries.
std::vector<ProcessorPackage> SystemInfo::Processors() const {
  std::vector<ProcessorPackage> out;
  const std::optional<std::string> text = ReadText("proc/cpuinfo");
  if (!text) return out;
  // Logical processors in file order, each a block of "key : value" lines.
  std::vector<std::map<std::string, std::string>> blocks(1);
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    if (Trim(line).empty()) {
      // Repeated blank lines add no further blocks. A trailing one can leave an empty block at the
      // end, which the loop below drops for having no "processor" key.
      if (!blocks.back().empty()) blocks.emplace_back();
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    blocks.back().emplace(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  std::vector<std::string> seen;
  for (const auto& b : blocks) {
    const auto cpu = b.find("processor");
    if (cpu == b.end() || !ToInt(cpu->second)) continue;
    const std::string cpuDir = "sys/devices/system/cpu/cpu" + std::to_string(*ToInt(cpu->second)) + "/";
    // When neither cpuinfo nor sysfs names a package, all such processors share "0" and count as
    // one.
    std::string package = "0";
    if (const auto id = b.find("physical id"); id != b.end()) package = id->second;
    else if (const std::optional<std::string> p = ReadLine(cpuDir + "topology/physical_package_id")) package = *p;
    if (std::find(seen.begin(), seen.end(), package) != seen.end()) continue;
    seen.push_back(package);
    ProcessorPackage p;
    if (const auto v = b.find("model name"); v != b.end()) p.Model = v->second;
    if (const auto v = b.find("vendor_id"); v != b.end()) p.Vendor = v->second;
    p.CurrentMHz = KhzToMhz(ToInt(ReadLine(cpuDir + "cpufreq/scaling_cur_freq").value_or("")));
    // Without frequency scaling (virtual machines) the processor's own report stands in.
    if (const auto v = b.find("cpu MHz"); !p.CurrentMHz && v != b.end()) p.CurrentMHz = WholeMhz(v->second);
    // Unlike the current speed, the maximum has no substitute in cpuinfo and stays empty without
    // the cpufreq file.
    p.MaxMHz = KhzToMhz(ToInt(ReadLine(cpuDir + "cpufreq/cpuinfo_max_freq").value_or("")));
    out.push_back(std::move(p));
  }
  return out;
}

std::optional<BiosFacts> SystemInfo::Bios() const {
  BiosFacts b;
  b.Version = ReadLine("sys/class/dmi/id/bios_version");
  b.Vendor = ReadLine("sys/class/dmi/id/bios_vendor");
  b.Date = ReadLine("sys/class/dmi/id/bios_date");
  // One readable value is enough for a result; the other fields then stay empty.
  if (!b.Version && !b.Vendor && !b.Date) return std::nullopt;
  return b;
}

}  // namespace platform
