#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A file's bytes in memory, read for one call of a reader.
struct FileBytes {
  std::unique_ptr<uint8_t[]> Data;
  size_t Size = 0;
  const uint8_t* Begin() const { return Data.get(); }
};

// Opens a regular file for reading without blocking on it: -1 for folders, pipes,
// devices and files that cannot be opened. size: the file's length.
int OpenRegularFile(const std::string& path, uint64_t& size);

// Reads up to n bytes at offset from an open file into dst; done: the bytes read, fewer
// than n only at the file's end. False on a read error.
bool ReadDescriptor(int fd, uint64_t offset, void* dst, uint64_t n, uint64_t& done);

// The largest file a reader handles whole: the pixel-memory cap plus room for headers
// and tables.
uint64_t WholeFileLimit();

// Reads at most maxBytes from the start of a regular file. False when the path is no
// regular file or cannot be read; a shorter file gives its whole content. Folders,
// pipes and devices are refused without blocking on them.
bool ReadFileBytes(const std::string& path, uint64_t maxBytes, FileBytes& out);

// Exactly n bytes from offset on; false when the file is shorter or cannot be read.
bool ReadFileRange(const std::string& path, uint64_t offset, uint64_t n, FileBytes& out);

// The whole file, up to the largest file a reader handles (the pixel-memory cap plus
// room for headers and tables); a longer file gives its first part.
bool ReadWholeFile(const std::string& path, FileBytes& out);
