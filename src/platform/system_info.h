#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the system-information page asks of the machine. Files come from a root folder
// ("/" normally) so that tests read fixture trees; the answers of system calls come
// through SystemCalls, which tests replace. Nothing here sends anything over a
// network: the address is the one an interface already has.
namespace platform {

struct KernelName {
  std::string Release;   // uname's release
  std::string NodeName;  // the host name
};

struct ScreenMode {
  int32_t Width = 0, Height = 0;  // device pixels
  int32_t Depth = 0;              // bits per pixel
  int32_t RefreshHz = 0;
};

struct InterfaceAddress {
  std::string Name;
  uint32_t Index = 0;  // the kernel's interface index
  bool Up = false;
  bool Loopback = false;
  std::optional<std::array<uint8_t, 4>> Ipv4;  // the interface's first IPv4 address
};

struct LocaleNames {
  std::string Country, Language;  // English names; empty for the C locale
};

// The system calls behind the page, one virtual each.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual std::optional<KernelName> Uname() const;
  // The effective user's login name; nothing when the uid has no passwd entry.
  virtual std::optional<std::string> UserName() const;
  // The primary screen; nothing without one.
  virtual std::optional<ScreenMode> PrimaryScreen() const;
  // The interfaces in the order the system lists them, one entry per interface.
  virtual std::vector<InterfaceAddress> Interfaces() const;
  virtual LocaleNames Locale() const;
  // An environment variable as it is; empty when unset.
  virtual std::string Environment(const std::string& name) const;
};

struct MemoryFacts {
  // kB as /proc/meminfo gives them; nothing for a line it does not have.
  std::optional<int64_t> TotalKb, SwapTotalKb, AvailableKb, SwapFreeKb;
};

struct ProcessorPackage {
  std::optional<std::string> Model, Vendor;
  std::optional<int64_t> CurrentMHz, MaxMHz;
};

struct BiosFacts {
  std::optional<std::string> Version, Vendor, Date;
};

class SystemInfo {
 public:
  // calls: null for the real system calls. Both must outlive this object.
  explicit SystemInfo(std::string root = "/", const SystemCalls* calls = nullptr);

  const SystemCalls& Calls() const { return *calls_; }

  // os-release's PRETTY_NAME (/etc, else /usr/lib; "Linux" when neither names one).
  std::string OsPrettyName() const;
  MemoryFacts Memory() const;
  // The first IPv4 address of the first interface that is up and no loopback, in index
  // order, physical interfaces (with a device link) first.
  std::optional<std::array<uint8_t, 4>> Ipv4Address() const;
  // The hardware addresses of the Ethernet-type interfaces but "lo", physical ones
  // first, then by index; an interface without a six-byte address is left out.
  std::vector<std::array<uint8_t, 6>> EthernetAddresses() const;
  // One entry per physical package, from its first logical processor; none without
  // /proc/cpuinfo.
  std::vector<ProcessorPackage> Processors() const;
  // Nothing without the firmware's DMI table.
  std::optional<BiosFacts> Bios() const;

 private:
  std::string Path(const std::string& rel) const;
  std::optional<std::string> ReadText(const std::string& rel) const;
  std::optional<std::string> ReadLine(const std::string& rel) const;
  bool HasDeviceLink(const std::string& iface) const;

  std::string root_;
  const SystemCalls* calls_;
};

}  // namespace platform
