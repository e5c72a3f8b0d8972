#pragma once
#include <cstdint>
#include <string>

// Listener of an image's undoable changes (the document view). Delivered
// synchronously, so a snapshot taken at the start precedes the first pixel write.
class IImageEvents {
 public:
  virtual ~IImageEvents() = default;
  virtual void ProgressStart(bool innerCall, const std::string& filterName, int32_t reserved) = 0;
  virtual void ProgressEnd(bool innerCall, const std::string& filterName, int32_t reserved,
                           const std::string& filterInfo) = 0;
};

// Listener of a selection's changes.
class ISelectionEvents {
 public:
  virtual ~ISelectionEvents() = default;
  virtual void BeforeSelectionChanged(bool innerCall) = 0;
  virtual void SelectionChanged(bool innerCall) = 0;
};
