#include "formats/image_format.h"

namespace ImageFormat {

namespace {
// Indexed by code. A thumbnail database holds JPEG pictures, hence "jpg" for 26.
constexpr const char* kExtensions[kLastFormat + 1] = {
    "Unknown",
    "bmp,dib",
    "jpg,jpeg,jpe,jfif",
    "png",
    "gif",
    "tif,tiff",
    "ico",
    "wmf",
    "emf",
    "psd",
    "tga,vda,ict,vst",
    "pcx,pcc",
    "dds",
    "pnm,pbm,pgm,ppm,pfm,pam",
    "sct",
    "sgi,rgb,bw,icon",
    "ras,im1,im8,im24,im32",
    "rsb",
    "wbm",
    "iff",
    "xbm,bitmap",
    "xwd",
    "ska",
    "pcd",
    "fit,fits",
    "dcm,dicom",
    "jpg",
};
}  // namespace

const char* ExtensionList(int32_t code) {
  if (code < kFirstFormat || code > kLastFormat) return kExtensions[0];
  return kExtensions[code];
}

}  // namespace ImageFormat
