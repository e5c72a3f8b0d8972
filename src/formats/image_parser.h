#pragma once
#include <cstdint>
#include <string>

#include "formats/image_save_options.h"
#include "platform/io/file_head.h"

class CImage;
namespace platform {
class GpGraphics;
}

// Every format class carries the same members; the file-name forms that only open the
// head and forward come from FileNameReader (file_name_reader.h), the rest by convention:
//   Is<Format>(head)                              pure recognition of a file's head
//   Is<Format>(fileName)                          the same after reading the head
//   LoadPictureFromFile(head, host[, index])      fills host, True on success; reads the
//                                                 file through the head, once
//   LoadPictureFromFile(fileName, host[, index])  the same after reading the head
//   SavePictureToFile(fileName, host, options...) writable formats only
//   GetImageThumbAndInfo(fileName, graphics, width, height, colorBit[, frame])
//   GetFrameCount(fileName)                       formats with several images
// A class keeps no state between calls; the dispatch makes one object per call.
//
// The dispatch reaches the classes through one row per format in the format table.
struct FormatEntry {
  int32_t Code;
  // The most decoded bytes (pixels x the bytes a pixel takes in the file) one byte of
  // the file can give: the best ratio of the format's codings. The size check of the
  // reader (FormatSizePlausible) measures a header against it.
  uint64_t Expansion;
  bool (*Recognise)(const FileHead& head);
  // index: the frame, page or image for formats that hold several; others ignore it.
  bool (*Load)(const FileHead& head, CImage& host, int32_t& index);
  // Null for formats without a writer. Reads the format's entries of the option list.
  bool (*Save)(const std::string& fileName, CImage& host, const ImageSaveOptions& options);
  // Draws the image fitted into the graphics' surface and reports its size and depth;
  // frame: the frame to draw for formats that hold several.
  bool (*Thumb)(const FileHead& head, platform::GpGraphics* graphics, int32_t& width, int32_t& height,
                int32_t& colorBit, int32_t& frame);
};

// Row builders for the common member shapes.
namespace ParserCalls {

template <class P>
bool Load(const FileHead& head, CImage& host, int32_t&) {
  P parser;
  return parser.LoadPictureFromFile(head, host);
}

template <class P>
bool LoadIndexed(const FileHead& head, CImage& host, int32_t& index) {
  P parser;
  return parser.LoadPictureFromFile(head, host, index);
}

// Writers without options.
template <class P>
bool Save(const std::string& fileName, CImage& host, const ImageSaveOptions&) {
  P parser;
  return parser.SavePictureToFile(fileName, host);
}

// A class that draws from the head already read gets it; the others open the file by name.
template <class P>
bool Thumb(const FileHead& head, platform::GpGraphics* graphics, int32_t& width, int32_t& height,
           int32_t& colorBit, int32_t&) {
  P parser;
  if constexpr (requires { parser.GetImageThumbAndInfo(head, graphics, width, height, colorBit); })
    return parser.GetImageThumbAndInfo(head, graphics, width, height, colorBit);
  else
    return parser.GetImageThumbAndInfo(head.Path(), graphics, width, height, colorBit);
}

template <class P>
bool ThumbIndexed(const FileHead& head, platform::GpGraphics* graphics, int32_t& width, int32_t& height,
                  int32_t& colorBit, int32_t& frame) {
  P parser;
  return parser.GetImageThumbAndInfo(head.Path(), graphics, width, height, colorBit, frame);
}

}  // namespace ParserCalls
