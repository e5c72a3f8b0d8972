/*
 * Turns an effect number into a newly built about-box background, owned by the caller; only the
 * photo-based effects receive the picture bytes.
 */
#include "dialogs/about/about_effect.h"

#include "dialogs/about/blur_effect.h"
#include "dialogs/about/cloud_effect.h"
#include "dialogs/about/fireworks_effect.h"
#include "dialogs/about/inversion_effect.h"
#include "dialogs/about/water_effect.h"

std::unique_ptr<AboutEffect> MakeAboutEffect(int32_t number, const std::vector<uint8_t>& photo, int32_t width,
                                             int32_t height) {
  switch (number) {
    case 1: return std::make_unique<CloudEffect>(width, height);
    case 2: return std::make_unique<FireworksEffect>(width, height);
    case 3: return std::make_unique<BlurEffect>(photo, width, height);
    case 4: return std::make_unique<InversionEffect>(photo, width, height);
    // Zero and every number outside 1 to 4 end here, so no number is refused.
    default: return std::make_unique<WaterEffect>(photo, width, height);
  }
}
