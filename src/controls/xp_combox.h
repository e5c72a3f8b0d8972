#pragma once
#include <cstdint>
#include <optional>

#include <QFont>
#include <QString>
#include <QWidget>

#include "controls/combo_item_info.h"
#include "controls/messages/hooked.h"
#include "controls/property_bag.h"
#include "controls/messages/subclassing_thunk.h"

class QComboBox;
class QStandardItemModel;

namespace controls {

class ComboList;

// The drop-down list whose items it draws itself: per-item colours, fonts, enabled
// flags and host numbers, separator lines and colour swatches. Choosing a separator or
// a disabled item is refused: the previous choice comes back and the host hears nothing.
class XpCombox : public platform::Hooked<QWidget>, private ISubclassingSink {
  Q_OBJECT

 public:
  explicit XpCombox(QWidget* parent = nullptr);
  ~XpCombox() override;

  QFont Font() const { return font_; }
  void SetFont(const QFont& font);
  int32_t DataType() const { return dataType_; }
  void SetDataType(int32_t type);
  int32_t ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int32_t height);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled);
  int32_t ListCount() const;
  int32_t ListIndex() const;
  // Shows item i and raises Click, whatever the item is.
  void SetListIndex(int32_t index);
  QString Text() const { return GetText(ListIndex()); }

  // Lays the list window out over the control (creating it the first time). Items and
  // the hook stay: a resize never empties the list.
  void CreateCombox();
  void AddItem(const QString& item, int32_t itemHeight = 0, const std::optional<QFont>& itemFont = std::nullopt,
               COLORREF foreColor = 0, COLORREF backColor = 0xFFFFFF, int32_t extraData = 0, bool enabled = true);
  void DeleteItem(int32_t index);
  // Replaces the record's values; the item keeps its font and is redrawn when next painted.
  void SetItemInfo(int32_t index, int32_t itemHeight = 0, const std::optional<QFont>& itemFont = std::nullopt,
                   COLORREF foreColor = 0, COLORREF backColor = 0xFFFFFF, int32_t extraData = 0, bool enabled = true);
  QString GetText(int32_t index) const;
  void SetDropDownWidth(int32_t width);

  // The stored description: "Font", "DataType", "ItemHeight", "Enabled", defaults omitted.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  QComboBox* ListWindow() const;
  const ComboItemInfo* ItemInfo(int32_t index) const;
  // The height of a row of the list.
  int32_t RowHeight(int32_t index) const;
  static QFont DefaultFont();
  // The font every form stores for its lists: "宋体" 9 in the GB2312 set.
  static QFont HostFont();

  QSize sizeHint() const override;

 signals:
  void Click();
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void After(platform::LRESULT& lReturn, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
             platform::LPARAM lParam) override;
  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override;

  void DrawItem(const platform::DRAWITEMSTRUCT& request);
  void OnSelectionChange();
  bool Choosable(int32_t index) const;
  void ShowChoice(int32_t index);
  void SetRowHeight(int32_t index, int32_t height);
  uint32_t MeasureItem(uint32_t itemId);
  int32_t TextHeight() const;
  void ApplyFont(const QFont& font);
  void UpdateDroppedRows();

  ComboList* list_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  SubclassingThunk hook_;
  QFont font_;
  QFont controlFont_;
  int32_t dataType_ = 0;
  int32_t itemHeight_ = 17;
  int32_t fieldHeight_ = 0;
  int32_t remembered_ = 0;
};

}  // namespace controls
