#pragma once
#include <string>

#include "image/cimage_fwd.h"

// The pictures filters take besides the document: the texturize filter's textures and
// the map pictures of the displacement and the variable blur. The filter dialogs load
// them when the user picks one; the repeat of the last filter loads the stored one the
// same way, so that both runs meet the same picture.
namespace filterui {

// The built-in textures of the texture list, by position; the position after them
// stands for a picture file of the user's.
constexpr int32_t kBuiltInTextureCount = 11;
constexpr int32_t kTextureFromFile = kBuiltInTextureCount;

// The built-in texture at `index`, or null (no such texture, a resource that is missing
// or does not decode).
CImagePtr BuiltInTexture(int32_t index);
// A picture file as a texture, made 24-bit over white; null when it does not load.
CImagePtr TextureFromFile(const std::string& path);
// A picture file as a map: 24-bit over white for the displacement, as it is for the
// variable blur; null when it does not load.
CImagePtr MapFromFile(const std::string& path, bool displace);

// A file name kept in the settings, as this system finds it: written on another system
// it may part its folders with "\", which names another file here. Empty when no such
// file exists.
std::string StoredPicturePath(const std::string& stored);

}  // namespace filterui
