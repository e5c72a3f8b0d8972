/*
 * Keeps the values in a plain vector that Find searches from the front for both reading and
 * writing, so a name differing only in case reaches the same entry.
 */
#include "controls/property_bag.h"

#include <algorithm>

namespace controls {

PropertyBag::PropertyBag(std::initializer_list<Entry> entries) {
  // Of duplicate names in the list, the last value wins, at the first one's place.
  for (const Entry& e : entries) WriteProperty(e.first, e.second);
}

std::vector<PropertyBag::Entry>::const_iterator PropertyBag::Find(const QString& name) const {
  return std::find_if(entries_.begin(), entries_.end(),
                      [&](const Entry& e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
}

bool PropertyBag::Contains(const QString& name) const { return Find(name) != entries_.end(); }

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  const auto it = Find(name);
  return it == entries_.end() ? defaultValue : it->second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
  if (value == defaultValue) {
    const auto it = Find(name);
    // If the name is written again later, it goes to the end.
    if (it != entries_.end()) entries_.erase(it);
    return;
  }
  WriteProperty(name, value);
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value) {
  const auto it = Find(name);
  if (it != entries_.end()) {
    // Find returns a const iterator; its index leads to the writable entry, whose name keeps its
    // first spelling.
    entries_[size_t(it - entries_.begin())].second = value;
  } else {
    entries_.emplace_back(name, value);
  }
}

}  // namespace controls
