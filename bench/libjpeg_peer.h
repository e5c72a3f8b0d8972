#pragma once
// The JPEG library on its own, the peer of our codec: BGR rows into memory and back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace bench {

// The encoded bytes in the library's own block.
struct LibraryJpeg {
  unsigned char* Bytes = nullptr;
  unsigned long Size = 0;
  LibraryJpeg() = default;
  LibraryJpeg(const LibraryJpeg&) = delete;
  LibraryJpeg& operator=(const LibraryJpeg&) = delete;
  ~LibraryJpeg() { std::free(Bytes); }
};

// w x h BGR rows `stride` bytes apart at `quality`; accurateDct picks the slow integer transform.
inline void LibraryEncode(const uint8_t* bgr, int64_t stride, int w, int h, int quality, bool accurateDct,
                          LibraryJpeg& out) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out.Bytes, &out.Size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (accurateDct) c.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(bgr) + int64_t(c.next_scanline) * stride;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
}

// Decodes into BGR rows of the output width, scaled down by scaleDenom (1, 2, 4 or 8).
inline void LibraryDecode(const uint8_t* bytes, size_t size, unsigned scaleDenom, std::vector<uint8_t>& pixels) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, bytes, (unsigned long)size);
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGR;
  d.scale_denom = scaleDenom;
  jpeg_start_decompress(&d);
  const size_t need = size_t(d.output_width) * 3 * d.output_height;
  if (pixels.size() < need) pixels.resize(need);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = pixels.data() + size_t(d.output_scanline) * d.output_width * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

}  // namespace bench
