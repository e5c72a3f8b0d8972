#include "platform/scanner.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// Device libraries stop their reader threads with pthread_cancel after asking for
// asynchronous cancellation. A reader stopped that way inside malloc or free leaves the
// allocator's lock held, and the reader's own exit then waits on it for ever, taking
// the scan (and the window that waits for it) along. So every thread of the program
// keeps deferred cancellation: a reader ends at its next wait (the pipe it writes, its
// sleeps), never in the middle of the allocator. The executable exports this symbol
// (see the link options of the core library), so the libraries loaded later find it
// before the C library's.
extern "C" int pthread_setcanceltype(int /*type*/, int* oldType) {
  using SetCancelType = int (*)(int, int*);
  static const SetCancelType next = reinterpret_cast<SetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
  if (!next) {
    if (oldType) *oldType = PTHREAD_CANCEL_DEFERRED;
    return 0;
  }
  return next(PTHREAD_CANCEL_DEFERRED, oldType);
}

namespace platform {

namespace {

// Every call into the library but sane_cancel goes through this lock: backends are not
// written for calls from several threads at once. sane_cancel may come at any time, as
// the library's interface allows, so that a read that is waiting can be stopped.
std::mutex g_lock;
// The count has a lock of its own: joining a library already started never waits for
// a call that another thread has under way.
std::mutex g_usersLock;
int32_t g_users = 0;
bool g_ready = false;

// Keeps the library started while it lives.
class LibraryUse {
 public:
  LibraryUse() {
    std::lock_guard<std::mutex> count(g_usersLock);
    if (g_users++ == 0) {
      std::lock_guard<std::mutex> lock(g_lock);
      SANE_Int version = 0;
      g_ready = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
  }
  ~LibraryUse() {
    std::lock_guard<std::mutex> count(g_usersLock);
    if (--g_users == 0) {
      std::lock_guard<std::mutex> lock(g_lock);
      if (g_ready) sane_exit();
      g_ready = false;
    }
  }
  LibraryUse(const LibraryUse&) = delete;
  LibraryUse& operator=(const LibraryUse&) = delete;
};

// Discoveries that may outlive the window that asked for them finish before the
// program ends.
class DiscoveryThreads {
 public:
  ~DiscoveryThreads() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : threads_) t.join();
  }
  void Add(std::thread t) {
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.push_back(std::move(t));
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};
DiscoveryThreads g_discoveries;

// Backends that reach devices over the network.
bool IsNetworkDevice(const std::string& name) {
  for (const char* prefix : {"net:", "airscan:", "escl:"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

std::string Text(const char* s) { return s ? s : ""; }

scan::DeviceStatus StatusOf(SANE_Status s) {
  using scan::DeviceStatus;
  switch (s) {
    case SANE_STATUS_GOOD: return DeviceStatus::Good;
    case SANE_STATUS_UNSUPPORTED: return DeviceStatus::Unsupported;
    case SANE_STATUS_CANCELLED: return DeviceStatus::Cancelled;
    case SANE_STATUS_DEVICE_BUSY: return DeviceStatus::Busy;
    case SANE_STATUS_EOF: return DeviceStatus::EndOfFrame;
    case SANE_STATUS_JAMMED: return DeviceStatus::Jammed;
    case SANE_STATUS_NO_DOCS: return DeviceStatus::NoDocuments;
    case SANE_STATUS_COVER_OPEN: return DeviceStatus::CoverOpen;
    case SANE_STATUS_NO_MEM: return DeviceStatus::NoMemory;
    case SANE_STATUS_ACCESS_DENIED: return DeviceStatus::AccessDenied;
    case SANE_STATUS_INVAL: return DeviceStatus::Invalid;
    default: return DeviceStatus::IoError;
  }
}

const char* UnitText(SANE_Unit unit) {
  switch (unit) {
    case SANE_UNIT_PIXEL: return "pel";
    case SANE_UNIT_BIT: return "bit";
    case SANE_UNIT_MM: return "mm";
    case SANE_UNIT_DPI: return "dpi";
    case SANE_UNIT_PERCENT: return "%";
    case SANE_UNIT_MICROSECOND: return "us";
    default: return "";
  }
}

class SaneSource : public scan::FrameSource {
 public:
  explicit SaneSource(SANE_Handle h) : handle_(h) {}
  scan::DeviceStatus Start() override {
    std::lock_guard<std::mutex> lock(g_lock);
    return StatusOf(sane_start(handle_));
  }
  scan::DeviceStatus Parameters(scan::FrameParameters& p) override {
    SANE_Parameters sp{};
    SANE_Status s;
    {
      std::lock_guard<std::mutex> lock(g_lock);
      s = sane_get_parameters(handle_, &sp);
    }
    if (s != SANE_STATUS_GOOD) return StatusOf(s);
    switch (sp.format) {
      case SANE_FRAME_GRAY: p.Format = scan::FrameFormat::Gray; break;
      case SANE_FRAME_RGB: p.Format = scan::FrameFormat::Rgb; break;
      case SANE_FRAME_RED: p.Format = scan::FrameFormat::Red; break;
      case SANE_FRAME_GREEN: p.Format = scan::FrameFormat::Green; break;
      case SANE_FRAME_BLUE: p.Format = scan::FrameFormat::Blue; break;
      default: return scan::DeviceStatus::Unsupported;
    }
    p.LastFrame = sp.last_frame != SANE_FALSE;
    p.BytesPerLine = sp.bytes_per_line;
    p.PixelsPerLine = sp.pixels_per_line;
    p.Lines = sp.lines;
    p.Depth = sp.depth;
    return scan::DeviceStatus::Good;
  }
  scan::DeviceStatus Read(uint8_t* buffer, int32_t capacity, int32_t& length) override {
    SANE_Int n = 0;
    SANE_Status s;
    {
      std::lock_guard<std::mutex> lock(g_lock);
      s = sane_read(handle_, buffer, capacity, &n);
    }
    length = n;
    return StatusOf(s);
  }
  void Cancel() override {
    std::lock_guard<std::mutex> lock(cancelLock_);
    sane_cancel(handle_);
  }

 private:
  SANE_Handle handle_;
  std::mutex cancelLock_;  // two cancels never overlap
};

// The descriptors of the options software may set now.
template <typename Visit>
void ForEachSettableOption(SANE_Handle h, Visit&& visit) {
  SANE_Int count = 0;
  if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    if (!d || !d->name || d->type == SANE_TYPE_GROUP || d->type == SANE_TYPE_BUTTON) continue;
    if (!(d->cap & SANE_CAP_SOFT_SELECT) || (d->cap & SANE_CAP_INACTIVE)) continue;
    if (!visit(i, *d)) return;
  }
}

bool IsWord(const SANE_Option_Descriptor& d) {
  return (d.type == SANE_TYPE_BOOL || d.type == SANE_TYPE_INT || d.type == SANE_TYPE_FIXED) &&
         d.size == SANE_Int(sizeof(SANE_Word));
}

double WordValue(const SANE_Option_Descriptor& d, SANE_Word w) {
  return d.type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
}

}  // namespace

ScanJob::~ScanJob() {
  if (thread_.joinable()) {
    Cancel();
    thread_.join();
  }
}

void ScanJob::Cancel() {
  progress_.CancelRequested = true;
  if (source_ && !done_) source_->Cancel();
}

scan::TransferResult& ScanJob::Result() {
  if (thread_.joinable()) thread_.join();
  return result_;
}

std::shared_ptr<void> Scanner::HoldLibrary() { return std::make_shared<LibraryUse>(); }

std::shared_ptr<DeviceDiscovery> Scanner::StartDiscovery(bool includeNetwork) {
  auto found = std::make_shared<DeviceDiscovery>();
  g_discoveries.Add(std::thread([found, includeNetwork] {
    std::vector<ScanDevice> devices;
    {
      // The library is let go before the list is handed over.
      LibraryUse use;
      std::lock_guard<std::mutex> lock(g_lock);
      const SANE_Device** list = nullptr;
      if (g_ready && sane_get_devices(&list, includeNetwork ? SANE_FALSE : SANE_TRUE) == SANE_STATUS_GOOD && list) {
        for (; *list; ++list) {
          ScanDevice d{Text((*list)->name), Text((*list)->vendor), Text((*list)->model), Text((*list)->type)};
          if (d.Name.empty() || (!includeNetwork && IsNetworkDevice(d.Name))) continue;
          devices.push_back(std::move(d));
        }
      }
    }
    found->Devices = std::move(devices);
    found->Done = true;
  }));
  return found;
}

std::unique_ptr<Scanner> Scanner::Open(const std::string& name, scan::DeviceStatus& status) {
  auto use = std::make_shared<LibraryUse>();
  SANE_Handle h = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_ready) {
      status = scan::DeviceStatus::IoError;
      return nullptr;
    }
    status = StatusOf(sane_open(name.c_str(), &h));
  }
  if (status != scan::DeviceStatus::Good || !h) {
    if (status == scan::DeviceStatus::Good) status = scan::DeviceStatus::Invalid;
    return nullptr;
  }
  std::unique_ptr<Scanner> s(new Scanner(h));
  s->use_ = std::move(use);
  return s;
}

Scanner::Scanner(void* handle) : handle_(handle) {}

Scanner::~Scanner() {
  if (job_) {
    job_->Cancel();
    job_->Result();
    job_.reset();
  }
  {
    std::lock_guard<std::mutex> lock(g_lock);
    sane_cancel(handle_);
    sane_close(handle_);
  }
}

std::vector<ScanOption> Scanner::Options() {
  std::vector<ScanOption> options;
  std::lock_guard<std::mutex> lock(g_lock);
  ForEachSettableOption(handle_, [&](SANE_Int i, const SANE_Option_Descriptor& d) {
    ScanOption o;
    o.Index = i;
    o.Name = d.name;
    o.Title = Text(d.title);
    o.Unit = UnitText(d.unit);
    if (d.type == SANE_TYPE_STRING && d.size > 0) {
      o.Type = ScanOption::Kind::Text;
      std::vector<char> value(size_t(d.size) + 1, 0);
      if (sane_control_option(handle_, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD)
        o.Text = value.data();
      if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const* s = d.constraint.string_list; s && *s; ++s) o.Choices.push_back(*s);
    } else if (IsWord(d)) {
      o.Type = d.type == SANE_TYPE_BOOL ? ScanOption::Kind::Bool
               : d.type == SANE_TYPE_INT ? ScanOption::Kind::Int
                                         : ScanOption::Kind::Fixed;
      SANE_Word w = 0;
      if (sane_control_option(handle_, i, SANE_ACTION_GET_VALUE, &w, nullptr) == SANE_STATUS_GOOD)
        o.Number = WordValue(d, w);
      if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range) {
        o.HasRange = true;
        o.Min = WordValue(d, d.constraint.range->min);
        o.Max = WordValue(d, d.constraint.range->max);
        o.Step = WordValue(d, d.constraint.range->quant);
      } else if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && d.constraint.word_list) {
        const SANE_Word* list = d.constraint.word_list;
        for (SANE_Word k = 1; k <= list[0]; ++k) o.Values.push_back(WordValue(d, list[k]));
      }
    } else {
      return true;
    }
    options.push_back(std::move(o));
    return true;
  });
  return options;
}

bool Scanner::SetOption(const std::string& name, const std::string& value) {
  if (job_ && !job_->Done()) return false;
  std::lock_guard<std::mutex> lock(g_lock);
  bool ok = false;
  ForEachSettableOption(handle_, [&](SANE_Int i, const SANE_Option_Descriptor& d) {
    if (name != d.name) return true;
    SANE_Int info = 0;
    if (d.type == SANE_TYPE_STRING) {
      if (d.size <= 0 || value.size() >= size_t(d.size)) return false;
      std::vector<char> text(size_t(d.size), 0);
      std::memcpy(text.data(), value.data(), value.size());
      ok = sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, text.data(), &info) == SANE_STATUS_GOOD;
    } else if (IsWord(d)) {
      SANE_Word w = 0;
      if (d.type == SANE_TYPE_BOOL) {
        w = (value == "yes" || value == "true" || value == "True" || value == "1") ? SANE_TRUE : SANE_FALSE;
      } else {
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        const double limit = d.type == SANE_TYPE_FIXED ? 32767.0 : 2147483647.0;
        if (end == value.c_str() || !std::isfinite(v) || std::fabs(v) > limit)
          return false;
        w = d.type == SANE_TYPE_FIXED ? SANE_FIX(v) : SANE_Word(std::lround(v));
      }
      ok = sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, &w, &info) == SANE_STATUS_GOOD;
    }
    return false;
  });
  return ok;
}

std::shared_ptr<ScanJob> Scanner::StartScan(int64_t cap) {
  if (job_ && !job_->Done()) return nullptr;
  if (job_) job_->Result();
  auto job = std::make_shared<ScanJob>();
  job->source_ = std::make_unique<SaneSource>(handle_);
  ScanJob* j = job.get();
  job->thread_ = std::thread([j, cap] {
    j->result_ = scan::RunTransfer(*j->source_, cap, j->progress_);
    j->done_ = true;
  });
  job_ = job;
  return job;
}

}  // namespace platform
