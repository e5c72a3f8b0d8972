#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The list of recently opened files, most recent first, at most 16 names.
class RecentFileList {
 public:
  static constexpr int32_t kMostNames = 16;

  const std::vector<std::string>& Names() const { return names_; }
  int32_t Count() const { return int32_t(names_.size()); }

  // Puts the name at the top. A name already listed for the same file moves up and takes
  // the new spelling; a new name pushes the oldest out of a full list.
  void Add(const std::string& fileName);
  void Clear() { names_.clear(); }
  // Takes stored names (most recent first), keeping the first kMostNames non-empty ones.
  void Assign(const std::vector<std::string>& names);

 private:
  std::vector<std::string> names_;
};
