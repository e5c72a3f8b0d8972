#pragma once

// Builders of the built-in colour sets (colour_sets.h), run once during start-up in
// this order, before the settings are loaded: the settings fall back on the default
// swatches. Calling a builder again rebuilds its set identically.
namespace StartUp {

void InitNamedColors();
void InitSystemColors();
void InitSwatches();
void InitWebSafePalette();
void InitWebHuePalette();
void InitWebSpectrumPalette();
void InitMacSystemPalette();
void InitWindowsSystemPalette();
void InitPhotoFilterPresets();

}  // namespace StartUp
