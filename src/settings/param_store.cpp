#include "settings/param_store.h"

#include "platform/settings_store.h"

namespace Params {

namespace SS = platform::SettingsStore;

namespace {

std::string KeyOf(const ParamRow& row, std::string_view keySuffix) {
  std::string key(row.Key);
  key += keySuffix;
  return key;
}

}  // namespace

ParamValue LoadParam(const ParamRow& row, std::string_view keySuffix) {
  // A text no value can hold stands for a missing key.
  static const std::string kMissing = "\x01";
  const std::string text = SS::GetSetting(std::string(row.Section), KeyOf(row, keySuffix), kMissing);
  if (text != kMissing)
    if (std::optional<ParamValue> v = ParseParam(row, text)) return *std::move(v);
  return DefaultValue(row);
}

void SaveParam(const ParamRow& row, const ParamValue& value, std::string_view keySuffix) {
  SS::SaveSetting(std::string(row.Section), KeyOf(row, keySuffix), ParamText(value));
}

}  // namespace Params
