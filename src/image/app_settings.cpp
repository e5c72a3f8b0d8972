/*
 * Puts the shared settings variables back to the same values their declarations start with, so a
 * default changed in one place must be changed in both.
 */
#include "image/app_settings.h"

namespace AppSettings {

void ResetToDefaults() {
  UseUpperCase = false;
  CheckBmp32or16Alpha = true;
  IgnoreExif = false;
  RGBWorkingSpace = 0;
  Ignore24Alpha = false;
  SystemBackColor = 0xFFFFFF;
  MarchingAntStartPos = 0;
  MarchingAntColorOne = 0xFFFFFF;
  MarchingAntColorTwo = 0x000000;
  CheckBoardSize = 8;
  CheckBoardFirstColor = 0xFFFFFF;
  CheckBoardSecondColor = 0xC0C0C0;
  SwatchColors.clear();
  SwatchNames.clear();
  SwatchCount = 0;
}

}  // namespace AppSettings
