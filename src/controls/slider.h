#pragma once
#include <cstdint>

#include <QPixmap>
#include <QWidget>

#include "controls/messages/hooked.h"
#include "controls/messages/subclassing_thunk.h"

namespace controls {

class PropertyBag;

// A horizontal slider for whole numbers, drawn only from the host's three pictures
// (track, thumb, thumb under the pointer). Its size follows the pictures.
class Slider : public platform::Hooked<QWidget>, private ISubclassingSink {
  Q_OBJECT

 public:
  explicit Slider(QWidget* parent = nullptr);
  ~Slider() override;

  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool v) { setEnabled(v); }
  // Neither clamps Value; the thumb is drawn anew where Value lies in the new range.
  int32_t Min() const { return min_; }
  void SetMin(int32_t v);
  int32_t Max() const { return max_; }
  void SetMax(int32_t v);
  int32_t Value() const { return value_; }
  void SetValue(int32_t v);

  const QPixmap& SliderImage() const { return thumb_; }
  void SetSliderImage(const QPixmap& picture);
  const QPixmap& SliderBackImage() const { return track_; }
  void SetSliderBackImage(const QPixmap& picture);
  const QPixmap& SliderFocusImage() const { return hotThumb_; }
  void SetSliderFocusImage(const QPixmap& picture) { hotThumb_ = picture; }

  // Loading from a stored description: the value is taken as it stands, with no event,
  // and the next assignment of Value is always announced. Pictures are QPixmap values.
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

 signals:
  void ValueChanged();
  void MouseUp();
  void MouseDown();
  void MouseWheel();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override;
  void After(platform::LRESULT&, platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM) override {}

  bool HasPictures() const { return !thumb_.isNull() && !track_.isNull(); }
  double ThumbLeft() const;
  int32_t ValueAtPointer(int x) const;
  void ApplySizeRule();
  void Redraw();

  SubclassingThunk hook_;
  int32_t min_ = 0, max_ = 100, value_ = 0;
  int32_t lastAnnounced_ = 0;
  QPixmap thumb_, track_, hotThumb_;
  QPixmap surface_;
  bool hot_ = false, tracking_ = false;
};

}  // namespace controls
