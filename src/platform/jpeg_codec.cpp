/*
 * Reads and writes 8-bit JPEG data in memory through libjpeg. ReadHeader and Decode share
 * StartRead and FillHeader; Decode then asks the caller's allocate for the pixel memory and fills
 * it with grey or blue-green-red rows, while Encode pulls rows from a callback into a growing
 * vector. The library's fatal errors arrive in ErrorExit, which jumps back to the setjmp of the
 * running entry point, so each of them must set its jump target before the first library call that
 * can fail.
 */
#include "platform/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace platform::Jpeg {
namespace {

// Progressive files may hold a whole-image coefficient buffer; beyond this much the
// library gives up instead of allocating.
constexpr long kMostLibraryMemory = 1536L * 1024 * 1024;
constexpr unsigned kExifMarker = JPEG_APP0 + 1;

// pub must stay the first member: the library knows only its address, and ErrorExit casts that
// back to the whole struct to reach jump.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void OutputMessage(j_common_ptr) {}  // warnings and errors stay silent

void InstallErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = OutputMessage;
}

// Stops files that repeat scans without end (each scan refines the same picture).
void CheckScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMostScans) {
    // The code only fills the field; ErrorExit does not look at it and jumps straight back to
    // Decode's setjmp.
    cinfo->err->msg_code = JERR_NOT_COMPILED;
    cinfo->err->error_exit(cinfo);
  }
}

struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  // Set once the create call has returned, so the destructor leaves alone a struct whose creation
  // was cut short by a jump.
  bool created = false;
  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

void FillHeader(const jpeg_decompress_struct& cinfo, Header& h) {
  h.Width = int32_t(cinfo.image_width);
  h.Height = int32_t(cinfo.image_height);
  h.Components = cinfo.num_components;
  h.Cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  h.AdobeMarker = cinfo.saw_Adobe_marker;
  h.Jfif = cinfo.saw_JFIF_marker;
  h.DensityUnit = cinfo.density_unit;
  h.XDensity = cinfo.X_density;
  h.YDensity = cinfo.Y_density;
  // Only table slots 0 and 1 are copied, as far as the markers up to the first scan defined them.
  // The library holds quantval in natural order, not in the file's zigzag order.
  for (int t = 0; t < 2; ++t) {
    h.HasQuant[t] = cinfo.quant_tbl_ptrs[t] != nullptr;
    if (h.HasQuant[t])
      for (int i = 0; i < 64; ++i) h.Quant[t][i] = cinfo.quant_tbl_ptrs[t]->quantval[i];
  }
  h.Exif.clear();
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    // Other data can share this marker number, so the six-byte signature decides. It is cut off,
    // and Exif starts at the byte after it; the first match wins.
    if (m->marker == kExifMarker && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
      h.Exif.assign(m->data + 6, m->data + m->data_length);
      break;
    }
  }
}

// Header read shared by both entry points; false (and no longjmp pending) on refusal.
// Must be called from inside the caller's setjmp scope.
bool StartRead(Decompressor& d, const uint8_t* data, size_t size) {
  jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
  jpeg_save_markers(&d.cinfo, kExifMarker, 0xFFFF);
  if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (d.cinfo.data_precision != 8) return false;
  const int64_t pixels = int64_t(d.cinfo.image_width) * int64_t(d.cinfo.image_height);
  // Bounds the claimed picture by the data behind it before any pixel memory is requested: a file
  // of 1,000 bytes may claim at most 1,000 * kMostPixelsPerByte pixels.
  if (pixels <= 0 || pixels > int64_t(size) * kMostPixelsPerByte) return false;
  return true;
}

bool OutputSpace(const jpeg_decompress_struct& cinfo, J_COLOR_SPACE& space) {
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: space = JCS_GRAYSCALE; return cinfo.num_components == 1;
    case JCS_YCbCr:
    case JCS_RGB: space = JCS_EXT_BGR; return cinfo.num_components == 3;
    case JCS_CMYK:
    // The library can turn YCCK into CMYK but not into blue-green-red, so four-channel files come
    // out as CMYK and CmykRowToBgr does the last step.
    case JCS_YCCK: space = JCS_CMYK; return cinfo.num_components == 4;
    default: return false;
  }
}

// CMYK samples to blue, green, red. Files with the Adobe marker store every value
// inverted (255 is no ink), the others as plain ink amounts.
void CmykRowToBgr(const uint8_t* in, uint8_t* out, int32_t width, bool inverted) {
  for (int32_t x = 0; x < width; ++x, in += 4, out += 3) {
    uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // c * k / 255 never falls on a half, so adding 127 rounds to the nearest.
    out[0] = uint8_t((y * k + 127) / 255);
    // With m 201 and k 100 this is (20100 + 127) / 255 = 79, the nearest whole number to 78.8.
    out[1] = uint8_t((m * k + 127) / 255);
    out[2] = uint8_t((c * k + 127) / 255);
  }
}

}  // namespace

bool ReadHeader(const uint8_t* data, size_t size, Header& header) {
  if (!data || size < 4) return false;
  auto d = std::make_unique<Decompressor>();
  InstallErrors(d->err);
  d->cinfo.err = &d->err.pub;
  // A jump lands here with 1 and skips everything after it. The library state sits on the heap
  // behind d, which is not reassigned after this point, so d is still valid on return and its
  // destructor frees the library's memory.
  if (setjmp(d->err.jump)) return false;
  jpeg_create_decompress(&d->cinfo);
  d->created = true;
  if (!StartRead(*d, data, size)) return false;
  FillHeader(d->cinfo, header);
  return true;
}

bool Decode(const uint8_t* data, size_t size, int32_t scaleDenom, const Allocate& allocate, Header* headerOut) {
  if (!data || size < 4) return false;
  auto d = std::make_unique<Decompressor>();
  Header header;
  std::vector<uint8_t> cmykRow;
  InstallErrors(d->err);
  d->cinfo.err = &d->err.pub;
  if (setjmp(d->err.jump)) return false;
  jpeg_create_decompress(&d->cinfo);
  d->created = true;
  // This and the progress hook must follow the create call, which sets up mem and clears the rest
  // of the struct except err.
  d->cinfo.mem->max_memory_to_use = kMostLibraryMemory;
  d->progress.progress_monitor = CheckScans;
  d->cinfo.progress = &d->progress;
  if (!StartRead(*d, data, size)) return false;
  FillHeader(d->cinfo, header);
  // Handed out before the output steps, so the caller has the header even when a later step makes
  // Decode return false.
  if (headerOut) *headerOut = header;

  J_COLOR_SPACE space;
  if (!OutputSpace(d->cinfo, space)) return false;
  // These settings go between the header read, which sets the defaults, and the size calculation,
  // which uses them.
  d->cinfo.out_color_space = space;
  d->cinfo.dct_method = JDCT_ISLOW;
  d->cinfo.scale_num = 1;
  // A denominator other than 2, 4 or 8 means full size. The library rounds up: 1001 pixels at 2
  // give 501.
  d->cinfo.scale_denom = unsigned(scaleDenom == 2 || scaleDenom == 4 || scaleDenom == 8 ? scaleDenom : 1);
  jpeg_calc_output_dimensions(&d->cinfo);
  const int32_t w = int32_t(d->cinfo.output_width), h = int32_t(d->cinfo.output_height);
  const bool grey = space == JCS_GRAYSCALE;
  int64_t stride = 0;
  uint8_t* bits = allocate(header, w, h, grey, stride);
  if (!bits) return false;

  jpeg_start_decompress(&d->cinfo);
  const bool cmyk = space == JCS_CMYK;
  if (cmyk) cmykRow.resize(size_t(w) * 4);
  // A call may deliver fewer rows than asked for, so each round starts again from the library's
  // own output_scanline.
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    const int32_t y = int32_t(d->cinfo.output_scanline);
    uint8_t* row = bits + int64_t(y) * stride;
    if (cmyk) {
      JSAMPROW in = cmykRow.data();
      if (jpeg_read_scanlines(&d->cinfo, &in, 1) != 1) return false;
      CmykRowToBgr(cmykRow.data(), row, w, header.AdobeMarker);
    } else {
      // Several rows a call let the library hand over its whole upsampled group.
      JSAMPROW rows[16];
      const int32_t n = std::min<int32_t>(16, h - y);
      for (int32_t i = 0; i < n; ++i) rows[i] = row + int64_t(i) * stride;
      if (jpeg_read_scanlines(&d->cinfo, rows, JDIMENSION(n)) == 0) return false;
    }
  }
  jpeg_finish_decompress(&d->cinfo);
  return true;
}

namespace {

// Destination that grows a vector, so the result is exactly the bytes written.
struct VectorDestination {
  // First member for the same reason as in ErrorManager: the callbacks cast cinfo->dest back to
  // the whole struct.
  jpeg_destination_mgr pub;
  std::vector<uint8_t>* out;
};

void InitDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  if (d->out->size() < 65536) d->out->resize(65536);
  d->pub.next_output_byte = d->out->data();
  d->pub.free_in_buffer = d->out->size();
}

// Called when the buffer is full, so the vector's size is the count of bytes so far. 65,536
// becomes 131,072 with writing resumed at 65,536; resizing may move the data, hence the fresh
// pointer.
boolean EmptyOutput(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  const size_t used = d->out->size();
  d->out->resize(used * 2);
  d->pub.next_output_byte = d->out->data() + used;
  d->pub.free_in_buffer = d->out->size() - used;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  // Cuts off the unused tail: a size of 131,072 with 31,072 free leaves 100,000 bytes.
  d->out->resize(d->out->size() - d->pub.free_in_buffer);
}

struct Compressor {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  VectorDestination dest{};
  bool created = false;
  ~Compressor() {
    if (created) jpeg_destroy_compress(&cinfo);
  }
};

}  // namespace

bool Encode(const EncodeParams& p, const RowSource& rows, std::vector<uint8_t>& out) {
  out.clear();
  if (p.Width <= 0 || p.Height <= 0 || p.Width > JPEG_MAX_DIMENSION || p.Height > JPEG_MAX_DIMENSION) return false;
  // A marker's 16-bit length counts its own two bytes, which leaves 65,535 - 2 for the payload.
  if (p.App1 && p.App1->size() > 65533) return false;
  auto c = std::make_unique<Compressor>();
  InstallErrors(c->err);
  c->cinfo.err = &c->err.pub;
  if (setjmp(c->err.jump)) {
    out.clear();
    return false;
  }
  jpeg_create_compress(&c->cinfo);
  c->created = true;
  c->dest.out = &out;
  c->dest.pub.init_destination = InitDestination;
  c->dest.pub.empty_output_buffer = EmptyOutput;
  c->dest.pub.term_destination = TermDestination;
  c->cinfo.dest = &c->dest.pub;

  c->cinfo.image_width = JDIMENSION(p.Width);
  c->cinfo.image_height = JDIMENSION(p.Height);
  c->cinfo.input_components = 3;
  c->cinfo.in_color_space = JCS_EXT_BGR;
  // Needs in_color_space set beforehand and overwrites the fields that follow, so quality, density
  // and the other choices come after it.
  jpeg_set_defaults(&c->cinfo);
  jpeg_set_quality(&c->cinfo, p.Quality < 0 ? 0 : p.Quality > 100 ? 100 : p.Quality, TRUE);
  c->cinfo.dct_method = JDCT_ISLOW;
  c->cinfo.optimize_coding = FALSE;
  c->cinfo.write_JFIF_header = TRUE;
  c->cinfo.density_unit = 1;
  c->cinfo.X_density = p.DensityDpi;
  c->cinfo.Y_density = p.DensityDpi;
  jpeg_start_compress(&c->cinfo, TRUE);
  // Extra markers are allowed only between the start call and the first scanline; this one lands
  // behind the JFIF header.
  if (p.App1 && !p.App1->empty())
    jpeg_write_marker(&c->cinfo, kExifMarker, p.App1->data(), unsigned(p.App1->size()));
  while (c->cinfo.next_scanline < c->cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows(int32_t(c->cinfo.next_scanline)));
    // A null row from the source abandons the picture; out is emptied so that no partial file
    // remains.
    if (!row) {
      out.clear();
      return false;
    }
    jpeg_write_scanlines(&c->cinfo, &row, 1);
  }
  jpeg_finish_compress(&c->cinfo);
  return true;
}

}  // namespace platform::Jpeg
