// Files written byte by byte, for what the converter cannot be made to write: odd and
// misleading lengths, nesting, damaged headers.
#include <gtest/gtest.h>

#include <functional>

#include "dcm_test_support.h"
#include "formats/dicom/dcm_parser.h"
#include "image/cimage.h"
#include "support/recording_message_box.h"

using namespace formats_test;
using namespace dcm_test;

namespace {

const char* const kExplicitLittle = "1.2.840.10008.1.2.1";
const char* const kImplicitLittle = "1.2.840.10008.1.2";
const char* const kExplicitBig = "1.2.840.10008.1.2.2";

const Bytes kGrey = {10, 20, 30, 40, 50, 60};  // 3 x 2

// A 3 x 2 grey image in explicit VR.
DcmBuilder& GreyImage(DcmBuilder& b) {
  b.ImageAttributes(2, 3, 1, 8, 8);
  return b.Long(0x7FE0, 0x0010, "OB", kGrey);
}

// The same in implicit VR.
DcmBuilder& ImplicitGreyImage(DcmBuilder& b) {
  for (auto [element, value] : {std::pair<uint16_t, uint16_t>{0x0002, 1}, {0x0010, 2}, {0x0011, 3}, {0x0100, 8},
                                {0x0101, 8}})
    b.Implicit(0x0028, element, U16Value(value));
  return b.Implicit(0x7FE0, 0x0010, kGrey);
}

// Loads the file; the grey bytes, or nothing when it is refused.
Bytes Load(const DcmBuilder& b, CImage* out = nullptr) {
  CImage img;
  CImage& target = out ? *out : img;
  if (!DcmParser().LoadPictureFromFile(b.Save("walk.dcm"), target)) return {};
  return ImagePixels(target);
}

}  // namespace

TEST(DcmWalk, FindsEveryHeaderWhateverTheValueLengths) {
  struct Case {
    const char* what;
    std::function<void(DcmBuilder&)> build;
  };
  const Bytes filler(18773, 0xEE);
  const Case cases[] = {
      {"no meta group: four bytes that spell UI are read as an explicit UI of length 0",
       [](DcmBuilder& b) {
         b.Tag(0x0009, 0x1010).Raw({'U', 'I', 0, 0});
         GreyImage(b);
       }},
      {"implicit syntax: the same four bytes are the length 18773",
       [&](DcmBuilder& b) {
         b.Meta(kImplicitLittle).Tag(0x0009, 0x1010).Raw({'U', 'I', 0, 0}).Raw(filler);
         ImplicitGreyImage(b);
       }},
      {"a length of 13 before any value at an odd offset means 10",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).Tag(0x0008, 0x0070).Raw({'L', 'O', 13, 0}).Raw(Text("0123456789"));
         GreyImage(b);
       }},
      {"once a value began at an odd offset, 13 is 13",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).Short(0x0008, 0x0070, "LO", {'a', 'b', 'c'});
         b.Short(0x0008, 0x0080, "LO", {'d', 'e'});
         b.Short(0x0008, 0x0081, "ST", Bytes(13, 'x'));
         GreyImage(b);
       }},
      {"US values of odd length take exactly their length",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).Short(0x0028, 0x0106, "US", {1, 2, 3}).Short(0x0028, 0x0107, "US", {1});
         GreyImage(b);
       }},
      {"implicit US values of odd length too",
       [](DcmBuilder& b) {
         b.Meta(kImplicitLittle).Implicit(0x0028, 0x0106, {1, 2, 3}).Implicit(0x0028, 0x0107, {1, 2, 3, 4, 5});
         ImplicitGreyImage(b);
       }},
      {"the newer VRs have 32-bit lengths",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle);
         for (const char* vr : {"UC", "UR", "UV", "SV", "OV", "OL", "OD", "OF", "UT", "UN"})
           b.Long(0x0018, 0x9999, vr, Bytes(8, 'v'));
         GreyImage(b);
       }},
      {"an item's length is never taken for a VR",
       [](DcmBuilder& b) {
         // 4F 42 00 00 reads as "OB" with reserved bytes: the length 16975.
         b.Meta(kExplicitLittle).Long(0x0008, 0x1140, "SQ", {}, 8 + 16975).Item(16975);
         b.Long(0x0009, 0x1001, "OB", Bytes(16975 - 12, 'o'));
         GreyImage(b);
       }},
      {"private sequences and icons are skipped whole",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).Long(0x0009, 0x1010, "SQ", Bytes(20, 0xEE));
         b.Long(0x0088, 0x0200, "SQ", Bytes(20, 0xEE));
         GreyImage(b);
       }},
      {"implicit syntax: a sequence the dictionary lacks is skipped by its length",
       [](DcmBuilder& b) {
         b.Meta(kImplicitLittle).Implicit(0x5200, 0x9229, Bytes(20, 0xEE));
         ImplicitGreyImage(b);
       }},
      {"implicit syntax: a known sequence of defined length is entered",
       [](DcmBuilder& b) {
         b.Meta(kImplicitLittle).Implicit(0x0008, 0x1140, {}, 8 + 12).Item(12).Implicit(0x0008, 0x1150, Text("1.2"));
         ImplicitGreyImage(b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DcmBuilder b;
    c.build(b);
    EXPECT_EQ(Load(b), kGrey);
  }
}

TEST(DcmWalk, SwitchesToBigEndianWhereTheDataSetBegins) {
  // The data set starts in group 0028, not 0008: the switch does not wait for that group.
  DcmBuilder b;
  b.Meta(kExplicitBig);
  b.BigEndian = true;
  b.ImageAttributes(1, 2, 1, 16, 12);
  b.Long(0x7FE0, 0x0010, "OW", {0x03, 0xE8, 0x0F, 0xFF});  // 1000 and 4095, high byte first
  EXPECT_EQ(Load(b), (Bytes{62, 255}));
}

TEST(DcmWalk, TakesImageAttributesOnlyOutsideSequences) {
  // Sizes and pixels inside items, with the first delimiter of a nested sequence
  // coming before more of the outer item's elements.
  DcmBuilder nested;
  nested.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 8);
  nested.Long(0x0028, 0x3010, "SQ", {}, 0xFFFFFFFF).Item();
  nested.Long(0x0088, 0x0200, "SQ", {}, 0xFFFFFFFF).Item().UsElement(0x0010, 1).ItemEnd().SequenceEnd();
  nested.UsElement(0x0010, 9).UsElement(0x0011, 9).Long(0x7FE0, 0x0010, "OB", {1, 2});
  nested.ItemEnd().SequenceEnd();
  // A sequence of defined length, after the real size.
  nested.Long(0x0028, 0x3010, "SQ", {}, 8 + 10).Item(10).UsElement(0x0010, 1);
  nested.Long(0x7FE0, 0x0010, "OB", kGrey);
  EXPECT_EQ(Load(nested), kGrey);
}

TEST(DcmWalk, RefusesFilesThatDescribeNoImage) {
  struct Case {
    const char* what;
    std::function<void(DcmBuilder&)> build;
  };
  const Case cases[] = {
      {"no pixel data", [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 8); }},
      {"no rows",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).UsElement(0x0011, 3).UsElement(0x0100, 8).UsElement(0x0101, 8);
         b.Long(0x7FE0, 0x0010, "OB", kGrey);
       }},
      {"no columns",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).UsElement(0x0010, 2).UsElement(0x0100, 8).UsElement(0x0101, 8);
         b.Long(0x7FE0, 0x0010, "OB", kGrey);
       }},
      {"pixel data shorter than the image",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 8).Long(0x7FE0, 0x0010, "OB", {1, 2, 3, 4}); }},
      {"16-bit pixel data of half the image",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 16, 12).Long(0x7FE0, 0x0010, "OW", kGrey); }},
      {"65535 x 65535 pixels in a few bytes",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).ImageAttributes(65535, 65535, 3, 16, 16).Long(0x7FE0, 0x0010, "OW", kGrey, 0x7FFFFFF0);
       }},
      {"a value running past the end of the file",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 8).Long(0x0009, 0x0010, "OB", {1, 2}, 5000); }},
      {"a negative length",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 8).Long(0x0009, 0x0010, "OB", {}, 0xFFFFFFF0);
         b.Long(0x7FE0, 0x0010, "OB", kGrey);
       }},
      {"pixel data of undefined length (fragments)",
       [](DcmBuilder& b) {
         b.ImageAttributes(2, 3, 1, 8, 8).Long(0x7FE0, 0x0010, "OB", {}, 0xFFFFFFFF).Item(6).Raw(kGrey).SequenceEnd();
       }},
      {"32 bits allocated",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(1, 1, 1, 32, 32).Long(0x7FE0, 0x0010, "OB", {1, 2, 3, 4}); }},
      {"1 bit allocated",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 1, 1).Long(0x7FE0, 0x0010, "OB", kGrey); }},
      {"16 bits allocated, 7 stored",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(1, 1, 1, 16, 7).Long(0x7FE0, 0x0010, "OW", {1, 2}); }},
      {"16 bits allocated, none stored",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).UsElement(0x0010, 1).UsElement(0x0011, 1).UsElement(0x0100, 16);
         b.Long(0x7FE0, 0x0010, "OW", {1, 2});
       }},
      {"8 bits allocated, 9 stored",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 9).Long(0x7FE0, 0x0010, "OB", kGrey); }},
      {"sequences nested a hundred deep",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 8);
         for (int i = 0; i < 100; ++i) b.Long(0x0008, 0x1140, "SQ", {}, 0xFFFFFFFF).Item();
         for (int i = 0; i < 100; ++i) b.ItemEnd().SequenceEnd();
         b.Long(0x7FE0, 0x0010, "OB", kGrey);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DcmBuilder b;
    c.build(b);
    test::MessageBoxes().Clear();
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(4, 4, 8, 0));
    EXPECT_FALSE(DcmParser().LoadPictureFromFile(b.Save("bad.dcm"), img));
    EXPECT_EQ(img.Width(), 4) << "the host is untouched";
    EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  }
}

TEST(DcmWalk, ReadsTheFirstFrameOfAFileCutShortAfterIt) {
  DcmBuilder b;
  b.Meta(kExplicitLittle).ImageAttributes(2, 3, 1, 8, 8).Long(0x7FE0, 0x0010, "OB", kGrey, 60);
  b.Raw({1, 2, 3});  // the second frame's first bytes
  EXPECT_EQ(Load(b), kGrey);
}

TEST(DcmWalk, ConvertsSamplesByThePinnedRules) {
  struct Case {
    const char* what;
    std::function<void(DcmBuilder&)> build;
    Bytes expected;  // grey bytes, or R, G, B
  };
  const Case cases[] = {
      {"RGB bytes",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(1, 1, 3, 8, 8).Long(0x7FE0, 0x0010, "OB", {10, 20, 30, 0}); },
       {10, 20, 30}},
      {"RGB in 16-bit samples, 8 bits stored",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).ImageAttributes(1, 1, 3, 16, 8).Long(0x7FE0, 0x0010, "OW", {10, 0, 20, 0, 30, 0});
       },
       {10, 20, 30}},
      {"RGB in 16-bit planes",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).ImageAttributes(1, 2, 3, 16, 16).UsElement(0x0006, 1);
         b.Long(0x7FE0, 0x0010, "OW", {0, 10, 0, 11, 0, 20, 0, 21, 0, 30, 0, 31});
       },
       {10, 20, 30, 11, 21, 31}},
      {"8 bits allocated, no bits stored: the divisor 256 leaves black",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).UsElement(0x0010, 1).UsElement(0x0011, 2).UsElement(0x0100, 8);
         b.Long(0x7FE0, 0x0010, "OB", {200, 255});
       },
       {0, 0}},
      {"16 of 16 bits: the high byte",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(1, 2, 1, 16, 16).Long(0x7FE0, 0x0010, "OW", {0xFF, 0x12, 0, 0xAB}); },
       {0x12, 0xAB}},
      {"more bits stored than any sample holds: black",
       [](DcmBuilder& b) { b.Meta(kExplicitLittle).ImageAttributes(1, 2, 1, 16, 40).Long(0x7FE0, 0x0010, "OW", {0xFF, 0xFF, 1, 0}); },
       {0, 0}},
      {"MONOCHROME1 shows its lowest value white",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).Short(0x0028, 0x0004, "CS", Text("MONOCHROME1")).ImageAttributes(1, 3, 1, 16, 12);
         b.Long(0x7FE0, 0x0010, "OW", {0, 0, 0, 0x08, 0xFF, 0x0F});
       },
       {255, 127, 0}},
      {"signed 12 of 16 bits: -1 is black, 100 is 12",
       [](DcmBuilder& b) {
         b.Meta(kExplicitLittle).ImageAttributes(1, 2, 1, 16, 12, 1).Long(0x7FE0, 0x0010, "OW", {0xFF, 0xFF, 100, 0});
       },
       {0, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DcmBuilder b;
    c.build(b);
    EXPECT_EQ(Load(b), c.expected);
  }
}
