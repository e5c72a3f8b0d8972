#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/file_bytes.h"

// The head of a regular file: its first bytes, its size and its last bytes, read through
// one open. Recognisers look only at these; the reader that accepts the file reads the
// rest through the same open file, so a load opens a file once and reads it whole at
// most once. A file no longer than the first bytes is served from memory.
class FileHead {
 public:
  // Enough for every recogniser (text headers scan up to this far); the last bytes
  // hold a trailing footer.
  static constexpr size_t kFirstBytes = 64 * 1024;
  static constexpr size_t kLastBytes = 64;

  FileHead() = default;
  ~FileHead();
  FileHead(FileHead&& other) noexcept;
  FileHead& operator=(FileHead&& other) noexcept;
  FileHead(const FileHead&) = delete;
  FileHead& operator=(const FileHead&) = delete;

  // False when the path is no regular file or cannot be read; folders, pipes and
  // devices are refused without blocking on them.
  bool Open(const std::string& path);
  // A head over a whole file's bytes held in memory, named path.
  static FileHead FromBytes(const std::string& path, std::vector<uint8_t> bytes);

  bool IsOpen() const { return open_; }
  const std::string& Path() const { return path_; }
  uint64_t Size() const { return size_; }
  const uint8_t* First() const { return first_.data(); }
  size_t FirstSize() const { return first_.size(); }
  // The last min(Size, kLastBytes) bytes.
  const uint8_t* Last() const { return lastInFirst_ ? first_.data() + (first_.size() - lastSize_) : last_; }
  size_t LastSize() const { return lastSize_; }

  // Exactly n bytes from offset on; false when the file is shorter or cannot be read.
  bool ReadAt(uint64_t offset, void* dst, uint64_t n) const;
  bool ReadRange(uint64_t offset, uint64_t n, FileBytes& out) const;
  // The first min(Size, maxBytes) bytes.
  bool ReadPrefix(uint64_t maxBytes, FileBytes& out) const;
  // The whole file, up to the largest file a reader handles (a longer file gives its
  // first part).
  bool ReadAll(FileBytes& out) const;

 private:
  void Close();

  std::string path_;
  int fd_ = -1;
  bool open_ = false;
  uint64_t size_ = 0;
  std::vector<uint8_t> first_;
  uint8_t last_[kLastBytes] = {};
  size_t lastSize_ = 0;
  bool lastInFirst_ = true;
};

// The file-name form of a pure recogniser: opens the head and asks it.
bool HeadMatches(const std::string& path, bool (*recognise)(const FileHead& head));
