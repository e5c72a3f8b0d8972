#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include <QString>
#include <QVariant>

namespace controls {

// A control's stored design-time values: named values in the order they were written.
// Names are compared without regard to case. Host windows keep one bag per control in a
// static table and hand it to the control's ReadProperties before they are shown.
class PropertyBag {
 public:
  using Entry = std::pair<QString, QVariant>;

  PropertyBag() = default;
  PropertyBag(std::initializer_list<Entry> entries);

  bool Contains(const QString& name) const;
  // The stored value, or defaultValue when the name is not stored.
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const;
  // Stores a value (replacing one of the same name in place), or removes it when it
  // equals defaultValue: a bag holds only what differs from the defaults.
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);
  // Stores a value whatever it is.
  void WriteProperty(const QString& name, const QVariant& value);

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry>::const_iterator Find(const QString& name) const;

  std::vector<Entry> entries_;
};

}  // namespace controls
