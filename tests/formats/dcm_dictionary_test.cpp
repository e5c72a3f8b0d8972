#include <gtest/gtest.h>

#include <map>

#include "formats/dicom/dcm_dictionary.h"

using namespace DcmDictionary;

TEST(DcmDictionary, HoldsTheListedElementsByGroup) {
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 744u);
  std::map<uint32_t, int> perGroup;
  int sequences = 0, shorts = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) {
      ASSERT_LT(entries[i - 1].Tag, entries[i].Tag) << "sorted, no key twice";
    }
    ++perGroup[entries[i].Tag >> 16];
    const std::string vr = entries[i].Vr;
    ASSERT_EQ(vr.size(), 2u);
    EXPECT_TRUE(vr[0] >= 'A' && vr[0] <= 'Z' && vr[1] >= 'A' && vr[1] <= 'Z') << TagToHex(entries[i].Tag);
    sequences += vr == "SQ";
    shorts += vr == "US";
  }
  EXPECT_EQ(sequences, 79);
  EXPECT_EQ(shorts, 60);
  const std::map<uint32_t, int> expected = {{0x0002, 6},  {0x0008, 79}, {0x0010, 25}, {0x0018, 263}, {0x0020, 37},
                                            {0x0028, 44}, {0x0032, 25}, {0x0040, 135}, {0x0054, 78}, {0x2050, 3},
                                            {0x3002, 22}, {0x3004, 23}, {0x7FE0, 1},   {0xFFFE, 3}};
  EXPECT_EQ(perGroup, expected);
}

TEST(DcmDictionary, GivesTheVrOfAKnownTag) {
  struct Case {
    uint32_t tag;
    const char* vr;  // "" when unknown
  };
  const Case cases[] = {
      {0x00020010, "UI"}, {0x00080060, "CS"}, {0x00081140, "SQ"}, {0x00082112, "SQ"}, {0x00100010, "PN"},
      {0x00181310, "US"}, {0x00185104, "SQ"}, {0x00200022, "US"}, {0x00280010, "US"}, {0x00280030, "DS"},
      {0x00281201, "US"}, {0x00283010, "SQ"}, {0x0040A730, "SQ"}, {0x00541330, "US"}, {0x30040074, "DS"},
      {0x7FE00010, "OX"}, {0xFFFEE000, "DL"}, {0xFFFEE0DD, "DL"}, {0x00181628, "UN"},
      // Not listed: the icon sequence, private elements, group lengths.
      {0x00880200, ""},   {0x00091010, ""},   {0x00280000, ""},   {0x00000000, ""},   {0xFFFFFFFF, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TagToHex(c.tag));
    const uint16_t vr = VrOf(c.tag);
    EXPECT_EQ(vr, *c.vr ? VrCode(c.vr[0], c.vr[1]) : 0);
    EXPECT_EQ(IsKnownTag(TagToHex(c.tag)), *c.vr != 0);
  }
  EXPECT_EQ(VrCode('S', 'Q'), 0x5351);
  EXPECT_EQ(VrCode('U', 'S'), 0x5553);
}

TEST(DcmDictionary, WritesTagsAsEightUpperCaseDigits) {
  EXPECT_EQ(TagToHex(0x00020010), "00020010");
  EXPECT_EQ(TagToHex(0xFFFEE0DD), "FFFEE0DD");
  EXPECT_EQ(TagToHex(0x0008103E), "0008103E");
  EXPECT_EQ(TagToHex(0), "00000000");
  EXPECT_TRUE(IsKnownTag("0008103E"));
  EXPECT_FALSE(IsKnownTag("0008103e")) << "keys are upper case";
  EXPECT_FALSE(IsKnownTag("8103E"));
  EXPECT_FALSE(IsKnownTag("0008103E0"));
}
