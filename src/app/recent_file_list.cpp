/*
 * Keeps the list ordered by last use, with one entry per file when names come through Add.
 */
#include "app/recent_file_list.h"

#include <algorithm>

#include "app/document_paths.h"

void RecentFileList::Add(const std::string& fileName) {
  const auto same = std::find_if(names_.begin(), names_.end(),
                                 [&](const std::string& n) { return DocumentPaths::SameFile(n, fileName); });
  if (same != names_.end()) names_.erase(same);
  names_.insert(names_.begin(), fileName);
  // The list can reach 17 here; the cut drops the last, which is the oldest.
  if (names_.size() > size_t(kMostNames)) names_.resize(size_t(kMostNames));
}

void RecentFileList::Assign(const std::vector<std::string>& names) {
  names_.clear();
  for (const std::string& n : names) {
    // An empty entry names nothing that could be opened again.
    if (n.empty()) continue;
    // Tested after the skip above, so empty names don't use up places.
    if (names_.size() == size_t(kMostNames)) break;
    names_.push_back(n);
  }
}
