/*
 * Renders metafile bytes into an image by way of a picture object, and writes recorded metafile
 * bytes to disk; the two functions share no state.
 */
#include "formats/metafile_load.h"

#include "platform/io/atomic_file.h"
#include "image/cimage.h"
#include "platform/metafile/metafile_picture.h"
#include "platform/picture.h"

namespace MetafileLoad {

bool RenderPicture(std::vector<uint8_t> bytes, int32_t expectedType, CImage& host) {
  const std::shared_ptr<StdPicture> picture = platform::metafile::PictureFromMetafile(std::move(bytes));
  // A metafile of the other kind is refused here, before host is touched.
  if (!picture || picture->Type() != expectedType) return false;
  return host.LoadPictureFromStdPicture(picture.get());
}

bool WriteRecorded(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  AtomicFileWriter out(fileName);
  out.Write(bytes.data(), bytes.size());
  return out.Commit();
}

}  // namespace MetafileLoad
