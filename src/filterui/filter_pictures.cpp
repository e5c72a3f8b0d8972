/*
 * Loads the pictures filters take, from embedded resources or from disk, and returns null rather
 * than an image without width. The two file loaders share one helper and differ in whether the
 * pixels are converted afterwards. Stored paths are resolved by a function of their own; the
 * loaders take a path as given.
 */
#include "filterui/filter_pictures.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "formats/utility_codecs.h"
#include "image/cimage.h"
#include "image/utility_files.h"
#include "platform/picture.h"
#include "platform/resources.h"

namespace filterui {

namespace {

constexpr const char* kTextureResources[kBuiltInTextureCount] = {
    "Brick", "Canvas", "huanwengangban", "zhifengche", "shayan", "Weave", "Wood", "WoodFloor", "PEBBLES", "Water",
    "Paper"};

CImagePtr PictureFile(const std::string& path) {
  if (path.empty()) return nullptr;
  CImagePtr img = CImage::New();
  // The width test also rejects a load that reports success but leaves no picture.
  if (!img->LoadPictureFromFile(path) || img->Width() <= 0) {
    img->DisposeResource();
    return nullptr;
  }
  return img;
}

}  // namespace

CImagePtr BuiltInTexture(int32_t index) {
  // Position 11, the user's own file, lies past the table and gives null.
  if (index < 0 || index >= kBuiltInTextureCount) return nullptr;
  const std::vector<uint8_t> bytes = platform::Resources::Load("Texture", kTextureResources[index]);
  const std::shared_ptr<StdPicture> picture = bytes.empty() ? nullptr : Utility::PictureFromBytes(bytes);
  if (!picture) return nullptr;
  CImagePtr img = CImage::New();
  if (!img->LoadPictureFromStdPicture(picture.get()) || img->Width() <= 0) return nullptr;
  return img;
}

CImagePtr TextureFromFile(const std::string& path) { return MapFromFile(path, true); }

CImagePtr MapFromFile(const std::string& path, bool displace) {
  CImagePtr img = PictureFile(path);
  if (img && displace) img->ChangeToRGB24Mode(0xFFFFFF, false);
  return img;
}

std::string StoredPicturePath(const std::string& stored) {
  if (stored.empty()) return {};
  if (Utility::FileExists(stored)) return stored;
  std::string slashed = stored;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  // A stored "maps\a.png" is tried as "maps/a.png" once the first spelling has failed; without a
  // backslash there is no second test.
  return slashed != stored && Utility::FileExists(slashed) ? slashed : std::string();
}

}  // namespace filterui
