#pragma once
#include <cstdint>
#include <string>

#include "format_test_support.h"

class CImage;

namespace dcm_test {

using formats_test::Bytes;

// A DICOM file written element by element: the 128-byte preamble and "DICM", then
// whatever the test appends, in the byte order it chooses.
class DcmBuilder {
 public:
  DcmBuilder();

  bool BigEndian = false;

  DcmBuilder& Raw(const Bytes& bytes);
  DcmBuilder& Tag(uint16_t group, uint16_t element);
  DcmBuilder& U16(uint16_t v);
  DcmBuilder& U32(uint32_t v);
  // An explicit element with a 16-bit length (AE ... US).
  DcmBuilder& Short(uint16_t group, uint16_t element, const char* vr, const Bytes& value);
  // An explicit element with reserved bytes and a 32-bit length (OB, OW, SQ, UN ...);
  // `length` overrides the value's size (0xFFFFFFFF for undefined).
  DcmBuilder& Long(uint16_t group, uint16_t element, const char* vr, const Bytes& value,
                   int64_t length = -2);
  // An implicit element: tag, 32-bit length, value.
  DcmBuilder& Implicit(uint16_t group, uint16_t element, const Bytes& value, int64_t length = -2);
  // Items and delimiters (no VR in any encoding).
  DcmBuilder& Item(uint32_t length = 0xFFFFFFFF);
  DcmBuilder& ItemEnd();
  DcmBuilder& SequenceEnd();

  // The file meta group (explicit little endian) with the transfer syntax.
  DcmBuilder& Meta(const std::string& transferSyntax);
  // Explicit US elements of the image attributes.
  DcmBuilder& ImageAttributes(uint16_t rows, uint16_t columns, uint16_t samples, uint16_t bitsAllocated,
                              uint16_t bitsStored, uint16_t pixelRepresentation = 0);
  DcmBuilder& UsElement(uint16_t element, uint16_t value);  // (0028,element) US

  const Bytes& Data() const { return data_; }
  std::string Save(const std::string& name) const;

 private:
  Bytes data_;
};

Bytes Text(const std::string& s);  // padded to an even length with a space
Bytes U16Value(uint16_t v);

struct Pnm {
  int Width = 0, Height = 0, Channels = 0;
  Bytes Pixels;  // grey bytes or R, G, B triples, rows top-down
};
// Reads a binary PGM or PPM of maxval 255; Width 0 when it cannot.
Pnm ReadPnm(const std::string& path);

// The image's pixels as grey bytes (8-bit) or R, G, B triples (24-bit), rows top-down.
Bytes ImagePixels(const CImage& img);

}  // namespace dcm_test
