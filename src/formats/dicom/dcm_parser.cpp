/*
 * Recognises a DICOM file by its head, walks its elements into a DcmImageInfo and converts that
 * frame into the host image. The host is not touched until the walk has succeeded.
 */
#include "formats/dicom/dcm_parser.h"

#include <cstring>

#include "formats/dicom/dcm_element_walker.h"
#include "formats/dicom/dcm_pixel_conversion.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "platform/message_box.h"

bool DcmParser::IsDcm(const std::string& fileName) { return HeadMatches(fileName, &IsDcm); }

bool DcmParser::IsDcm(const FileHead& head) {
  // A 128-byte preamble, then "DICM"; Papyrus files share the mark but are another format.
  if (head.FirstSize() < 132) return false;
  // The size test covers both comparisons, as the mark ends at 128 + 4 = 132.
  return std::memcmp(head.First(), "PAPYRUS", 7) != 0 && std::memcmp(head.First() + 128, "DICM", 4) == 0;
}

bool DcmParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsDcm(head)) return false;
  const std::string& fileName = head.Path();
  DcmImageInfo info;
  switch (WalkDcmElements(head, info)) {
    case DcmWalkResult::Compressed: MessageBox::ShowMessageBox("目前不支持压缩的DICOM图像."); return false;
    case DcmWalkResult::Failed: return false;
    case DcmWalkResult::Read: break;
  }
  // A frame read whole can still fail here: 8 bits allocated with 12 stored gives a shift of -4.
  if (!ConvertDcmPixels(info, host)) return false;
  Finish(host, fileName, ImageFormatDcm);
  return true;
}
