// Saving and loading the settings with many swatches: every key goes through the
// store's index, so the time grows with the number of entries, not with its square.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "color/gradient_library.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"

namespace {

// The settings in a folder of their own, removed at the end of the program.
struct ConfigFolder {
  std::string Path;
  ConfigFolder() {
    char pattern[] = "/tmp/tessaline-settings-bench-XXXXXX";
    Path = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", Path.c_str(), 1);
    platform::SettingsStore::Reload();
  }
  ~ConfigFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
};

ConfigFolder& Folder() {
  static ConfigFolder folder;
  return folder;
}

void FillSwatches(int32_t n) {
  AppSettings::SwatchColors.assign(size_t(n), 0);
  AppSettings::SwatchNames.assign(size_t(n), "");
  for (int32_t i = 0; i < n; ++i) {
    AppSettings::SwatchColors[size_t(i)] = i * 2654435761u & 0xFFFFFF;
    AppSettings::SwatchNames[size_t(i)] = "颜色 " + std::to_string(i);
  }
  AppSettings::SwatchCount = n;
}

void BM_SaveSwatches(benchmark::State& state) {
  Folder();
  const int32_t n = int32_t(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(platform::SettingsStore::FilePath());
    platform::SettingsStore::Reload();
    FillSwatches(n);
    state.ResumeTiming();
    AppSettings::SaveSettings();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SaveSwatches)->Arg(1000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_LoadSwatches(benchmark::State& state) {
  Folder();
  const int32_t n = int32_t(state.range(0));
  std::filesystem::remove(platform::SettingsStore::FilePath());
  platform::SettingsStore::Reload();
  FillSwatches(n);
  AppSettings::SaveSettings();
  for (auto _ : state) {
    platform::SettingsStore::Reload();  // read the file afresh each time
    AppSettings::LoadSettings();
    benchmark::DoNotOptimize(AppSettings::SwatchColors.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadSwatches)->Arg(1000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The gradient editor's library: its OK writes every entry under three keys in one batch,
// its opening reads them back.
void BM_GradientLibrary(benchmark::State& state) {
  Folder();
  const int32_t n = int32_t(state.range(0));
  GradientLibrary library;
  for (int32_t i = 0; i < n; ++i)
    library.push_back({"-16777216,-" + std::to_string(i + 1), "0,1", "渐变 " + std::to_string(i)});
  std::filesystem::remove(platform::SettingsStore::FilePath());
  platform::SettingsStore::Reload();
  for (auto _ : state) {
    {
      platform::SettingsStore::Batch batch;
      GradientLibraries::SaveLibrarySettings(library);
      platform::SettingsStore::SaveSetting("GradientEditor", "GradientNumber", std::to_string(n));
    }
    platform::SettingsStore::Reload();
    benchmark::DoNotOptimize(GradientLibraries::LoadLibrarySettings(0, 0xFFFFFF).size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GradientLibrary)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
