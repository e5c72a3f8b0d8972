// A fuzzing target for one group of readers (chosen when it is built): every input is
// written to a file and handed to each reader of the group that recognises it, for a
// load or for the open dialog's preview, as the dispatch would.
#include <unistd.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "platform/gp_bitmap.h"
#include "platform/io/file_head.h"

namespace {

const std::vector<int32_t>& Group() {
  static const std::vector<int32_t> codes = {
#if defined(TL_FUZZ_GROUP_METAFILES)
      ImageFormatWmf, ImageFormatEmf,
#elif defined(TL_FUZZ_GROUP_CODECS)
      ImageFormatJpg, ImageFormatPng, ImageFormatGif, ImageFormatTif,
#elif defined(TL_FUZZ_GROUP_HEADERS)
      ImageFormatBmp, ImageFormatIco, ImageFormatPsd, ImageFormatTga, ImageFormatDds, ImageFormatPcx,
      ImageFormatSgi, ImageFormatRas, ImageFormatIff, ImageFormatXwd,
#elif defined(TL_FUZZ_GROUP_SIMPLE)
      ImageFormatPnm, ImageFormatSct, ImageFormatRsb, ImageFormatWbm, ImageFormatXbm, ImageFormatSka,
      ImageFormatPcd, ImageFormatFit,
#elif defined(TL_FUZZ_GROUP_DICOM)
      ImageFormatDcm,
#else
#error "No reader group chosen"
#endif
  };
  return codes;
}

const std::string& InputPath() {
  static const std::string path = "/tmp/tl_fuzz_input_" + std::to_string(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  // The input's last byte picks the frame of multi-frame readers (so later frames are
  // reached) and whether the load or the preview runs: one reader call per input.
  const uint8_t last = size ? data[size - 1] : 0;
  const int32_t frame = last % 4;
  const bool preview = (last >> 2) & 1;
  // The head is read once, as the dispatch reads it, and handed to every reader.
  FileHead head;
  if (!head.Open(path)) return 0;
  for (int32_t code : Group()) {
    const FormatEntry* entry = FindFormat(code);
    if (!entry || !entry->Recognise(head)) continue;
    int32_t index = frame;
    if (!preview) {
      CImage img;
      entry->Load(head, img, index);
      continue;
    }
    CImage canvas;
    if (!canvas.CreateNewImage(128, 128, 32, 0)) continue;
    platform::GpGraphics graphics(canvas.Hdc());
    int32_t width = 0, height = 0, bits = 0;
    entry->Thumb(head, &graphics, width, height, bits, index);
  }
  return 0;
}
