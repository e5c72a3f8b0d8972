/*
 * Builds a settings form from the options a device reports and reads the user's choices back as
 * name and text pairs. A control is created only if the device offers a usable option for it; its
 * pointer otherwise stays null, and Chosen then leaves that option out. The scan area is edited as
 * left, top, width and height, but comes in and goes out as two corners.
 */
#include "dialogs/acquisition_options.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace CommonDialog {

namespace {

// The result points into the caller's vector, so it is used only while the constructor runs. Null
// means the device has no such option.
const platform::ScanOption* Find(const std::vector<platform::ScanOption>& options, const char* name) {
  for (const platform::ScanOption& o : options)
    if (o.Name == name) return &o;
  return nullptr;
}

// Accepts null, so a result of Find can be passed straight in.
bool IsNumber(const platform::ScanOption* o) {
  return o && (o->Type == platform::ScanOption::Kind::Int || o->Type == platform::ScanOption::Kind::Fixed);
}

QString UnitSuffix(const std::string& unit) {
  if (unit == "mm") return QStringLiteral(" 毫米");
  if (unit == "pel") return QStringLiteral(" 像素");
  if (unit == "dpi") return QStringLiteral(" dpi");
  return {};
}

// Up to ten significant digits without trailing zeros: 300 gives "300" and 215.9 gives "215.9".
// The decimal sign is a point in any locale, as the text also goes to the device.
QString NumberText(double v) { return QString::number(v, 'g', 10); }

// The colour modes by the names devices commonly give them.
QString ModeCaption(const std::string& mode) {
  if (mode == "Color") return QStringLiteral("彩色");
  if (mode == "Gray") return QStringLiteral("灰度");
  if (mode == "Lineart") return QStringLiteral("黑白");
  if (mode == "Halftone") return QStringLiteral("半色调");
  return QString::fromStdString(mode);
}

QString SourceCaption(const std::string& source) {
  if (source == "Flatbed") return QStringLiteral("平板");
  if (source == "Automatic Document Feeder" || source == "ADF") return QStringLiteral("自动进纸器");
  return QString::fromStdString(source);
}

// Shows a translated caption but stores the device's own word as item data, which is what Chosen
// sends back.
QComboBox* ChoiceBox(QWidget* parent, const platform::ScanOption& o, QString (*caption)(const std::string&)) {
  auto* box = new QComboBox(parent);
  for (const std::string& c : o.Choices) box->addItem(caption(c), QString::fromStdString(c));
  // findData gives -1 when the current value is not among the choices; the first one is selected
  // then.
  box->setCurrentIndex(std::max(0, box->findData(QString::fromStdString(o.Text))));
  return box;
}

QDoubleSpinBox* AreaBox(QWidget* parent, double min, double max, double value, const std::string& unit) {
  auto* box = new QDoubleSpinBox(parent);
  box->setDecimals(1);
  // The range must come before the value: a new box spans 0 to 99.99 and would cut 215.9 down to
  // 99.99.
  box->setRange(min, max);
  box->setValue(value);
  box->setSuffix(UnitSuffix(unit));
  return box;
}

}  // namespace

FrmScanOptions::FrmScanOptions(QWidget* owner, const std::string& deviceCaption,
                               const std::vector<platform::ScanOption>& options)
    : QDialog(owner) {
  setWindowTitle(QStringLiteral("扫描设置"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("设备:") + QString::fromStdString(deviceCaption), this));

  auto* scanBox = new QGroupBox(QStringLiteral("扫描"), this);
  auto* form = new QFormLayout(scanBox);
  if (const platform::ScanOption* mode = Find(options, "mode"); mode && !mode->Choices.empty()) {
    CmbMode = ChoiceBox(scanBox, *mode, ModeCaption);
    form->addRow(QStringLiteral("模式:"), CmbMode);
  }
  if (const platform::ScanOption* res = Find(options, "resolution"); IsNumber(res)) {
    // A list of fixed values takes precedence over a range, so at most one of the two resolution
    // controls exists.
    if (!res->Values.empty()) {
      CmbResolution = new QComboBox(scanBox);
      for (double v : res->Values) CmbResolution->addItem(NumberText(v) + UnitSuffix("dpi"), v);
      CmbResolution->setCurrentIndex(std::max(0, CmbResolution->findData(res->Number)));
      form->addRow(QStringLiteral("分辨率:"), CmbResolution);
    } else if (res->HasRange) {
      SpnResolution = new QSpinBox(scanBox);
      // Rounded inwards so that the whole numbers offered stay within the device's limits: 75.5 to
      // 1200.9 becomes 76 to 1200.
      SpnResolution->setRange(int(std::ceil(res->Min)), int(std::floor(res->Max)));
      // A step below one half would round to 0 and leave the arrows without effect, hence at least
      // 1.
      SpnResolution->setSingleStep(std::max(1, int(std::lround(res->Step))));
      SpnResolution->setValue(int(std::lround(res->Number)));
      SpnResolution->setSuffix(UnitSuffix("dpi"));
      form->addRow(QStringLiteral("分辨率:"), SpnResolution);
    }
  }
  if (const platform::ScanOption* source = Find(options, "source"); source && !source->Choices.empty()) {
    CmbSource = ChoiceBox(scanBox, *source, SourceCaption);
    form->addRow(QStringLiteral("来源:"), CmbSource);
  }
  layout->addWidget(scanBox);

  const platform::ScanOption* tlx = Find(options, "tl-x");
  const platform::ScanOption* tly = Find(options, "tl-y");
  const platform::ScanOption* brx = Find(options, "br-x");
  const platform::ScanOption* bry = Find(options, "br-y");
  // The area is offered only if all four edges are numbers with a range; otherwise none of them is
  // sent and the device keeps its own.
  if (IsNumber(tlx) && IsNumber(tly) && IsNumber(brx) && IsNumber(bry) && tlx->HasRange && tly->HasRange &&
      brx->HasRange && bry->HasRange) {
    auto* areaBox = new QGroupBox(QStringLiteral("扫描区域"), this);
    auto* area = new QFormLayout(areaBox);
    // Kept for Chosen, since the options are not stored in the dialog.
    rightMost_ = brx->Max;
    bottomMost_ = bry->Max;
    SpnLeft = AreaBox(areaBox, tlx->Min, tlx->Max, tlx->Number, tlx->Unit);
    SpnTop = AreaBox(areaBox, tly->Min, tly->Max, tly->Number, tly->Unit);
    // The widest area runs from the smallest left edge to the largest right edge. Edges at 10 and
    // 110 start the box at 100; a right edge left of the left one starts it at 0.
    SpnWidth = AreaBox(areaBox, 0, brx->Max - tlx->Min, std::max(0.0, brx->Number - tlx->Number), brx->Unit);
    SpnHeight = AreaBox(areaBox, 0, bry->Max - tly->Min, std::max(0.0, bry->Number - tly->Number), bry->Unit);
    area->addRow(QStringLiteral("左:"), SpnLeft);
    area->addRow(QStringLiteral("上:"), SpnTop);
    area->addRow(QStringLiteral("宽度:"), SpnWidth);
    area->addRow(QStringLiteral("高度:"), SpnHeight);
    layout->addWidget(areaBox);
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("扫描"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// AcquireFromTwain sets the options in the order of this list, with mode and source ahead of
// resolution and area.
std::vector<std::pair<std::string, std::string>> FrmScanOptions::Chosen() const {
  std::vector<std::pair<std::string, std::string>> chosen;
  if (CmbMode) chosen.emplace_back("mode", CmbMode->currentData().toString().toStdString());
  if (CmbSource) chosen.emplace_back("source", CmbSource->currentData().toString().toStdString());
  if (CmbResolution) chosen.emplace_back("resolution", NumberText(CmbResolution->currentData().toDouble()).toStdString());
  if (SpnResolution) chosen.emplace_back("resolution", std::to_string(SpnResolution->value()));
  // The four area boxes are created together, so this one pointer answers for all of them.
  if (SpnLeft) {
    const double left = SpnLeft->value(), top = SpnTop->value();
    chosen.emplace_back("tl-x", NumberText(left).toStdString());
    chosen.emplace_back("tl-y", NumberText(top).toStdString());
    // Left and width are limited separately, so their sum can pass the device's edge: left 50 and
    // width 200 on a 215.9 wide bed give 250, which is cut to 215.9.
    chosen.emplace_back("br-x", NumberText(std::min(rightMost_, left + SpnWidth->value())).toStdString());
    chosen.emplace_back("br-y", NumberText(std::min(bottomMost_, top + SpnHeight->value())).toStdString());
  }
  return chosen;
}

}  // namespace CommonDialog
