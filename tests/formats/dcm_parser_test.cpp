#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/dicom/dcm_parser.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/utility_formats.h"

using namespace formats_test;

TEST(DcmParser, RecognisesTheMarkButReadsNothingYet) {
  struct Case {
    const char* what;
    Bytes file;
    bool dicom;
  };
  Bytes shortFile = DicomLike("");
  shortFile.resize(131);
  const Case cases[] = {
      {"preamble and mark", DicomLike("ANY PREAMBLE"), true},
      {"Papyrus file", DicomLike("PAPYRUS 3.0"), false},
      {"mark cut off", shortFile, false},
      {"no mark", Bytes(200, 'D'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("scan.dcm");
    WriteBytes(path, c.file);
    EXPECT_EQ(DcmParser().IsDcm(path), c.dicom);
    EXPECT_EQ(Utility::DetectImageFormat(path), c.dicom ? ImageFormatDcm : ImageFormatUnknown);
    CImage img;
    EXPECT_FALSE(DcmParser().LoadPictureFromFile(path, img));
    EXPECT_EQ(img.Handle(), 0u);
  }
  EXPECT_FALSE(DcmParser().IsDcm(TempPath("missing.dcm")));
}
