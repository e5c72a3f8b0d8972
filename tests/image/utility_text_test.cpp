/*
 * Tests the text side of numeric input: which strings count as numbers, how UTF-16 pointers become
 * strings, and how CheckTextBoxRange corrects a text box. The range tests pass a fake text box
 * that logs the calls made on it, while the message goes to a shared recorder. Box state, call
 * order and recorded message are then compared together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/utility_text.h"
#include "support/recording_message_box.h"

namespace {

TEST(UtilityText, NumericChecks) {
  // A sign may lead and a percent sign may end the text, but the unsigned check refuses both a
  // minus and a percent sign. The long row of nines passes because a number too large for an
  // integer type is still integer text.
  const struct { const char* text; bool decimal, unsignedInteger, integer; } cases[] = {
      {"12", true, true, true},      {"12.5", true, false, false}, {"-3", true, false, true},
      {"+7", true, true, true},      {"-7", true, false, true},    {"7%", true, false, true},
      {"50%", true, false, true},    {"-.", true, false, false},   {"1.2.3", false, false, false},
      {"1-2", false, false, false},  {"%5", false, false, false},  {"7.5", true, false, false},
      {".", false, false, false},    {"", false, false, false},    {"-", false, false, false},
      {"+", false, false, false},    {"%", false, false, false},   {"1 2", false, false, false},
      {"１２", false, false, false},  // full-width digits are not digits
      {"99999999999999999999999999", true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utility::IsDecimalText(c.text), c.decimal) << '"' << c.text << '"';
    EXPECT_EQ(Utility::IsUnsignedIntegerText(c.text), c.unsignedInteger) << '"' << c.text << '"';
    EXPECT_EQ(Utility::IsIntegerText(c.text), c.integer) << '"' << c.text << '"';
  }
}

TEST(UtilityText, StringFromPointer) {
  EXPECT_EQ(Utility::StringFromPointer(u"image/jpeg"), "image/jpeg");
  EXPECT_EQ(Utility::StringFromPointer(u"宋体"), "宋体");
  EXPECT_EQ(Utility::StringFromPointer(u""), "");
  // A null pointer is valid input and gives the same empty string as an empty text.
  EXPECT_EQ(Utility::StringFromPointer(nullptr), "");
}

// Stands in for a real text box. The tests set text and tag directly, so calls holds just what the
// code under test did; reading Text or Tag is not logged.
class FakeTextBox : public ITextBox {
 public:
  std::string text, tag;
  std::vector<std::string> calls;
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    calls.push_back("SetText");
  }
  std::string Tag() const override { return tag; }
  void SelectAll() override { calls.push_back("SelectAll"); }
  void SetFocus() override { calls.push_back("SetFocus"); }
};

class UtilityTextRange : public ::testing::Test {
 protected:
  void SetUp() override { test::MessageBoxes().Clear(); }
};

TEST_F(UtilityTextRange, CorrectsTheTextWithItsMessage) {
  // Integer text outside 1 to 100 moves to the nearer bound, so 250 becomes 100 and -40% becomes
  // 1, even when the number has too many digits for an integer type. Text that is no integer, such
  // as 7.5 or a sign without digits, is replaced by the tag, which holds the previous value 42.
  const struct { const char* text; const char* result; const char* message; } cases[] = {
      {"250", "100", "要求1和100之间的整数。已插入最接近的数值。"},
      {"0", "1", "要求1和100之间的整数数。已插入最接近的数值。"},
      {"-40%", "1", "要求1和100之间的整数数。已插入最接近的数值。"},
      {"99999999999999999999999", "100", "要求1和100之间的整数。已插入最接近的数值。"},
      {"abc", "42", "无效数字项，要求1和100之间的整数。已插入前一个值。"},
      {"", "42", "无效数字项，要求1和100之间的整数。已插入前一个值。"},
      {"-%", "42", "无效数字项，要求1和100之间的整数。已插入前一个值。"},
      {"7.5", "42", "无效数字项，要求1和100之间的整数。已插入前一个值。"},
  };
  for (const auto& c : cases) {
    test::MessageBoxes().Clear();
    FakeTextBox box;
    box.text = c.text;
    box.tag = "42";
    Utility::CheckTextBoxRange(box, 1, 100);
    EXPECT_EQ(box.text, c.result) << '"' << c.text << '"';
    // The order matters: the text is replaced before it is selected, so the selection covers the
    // corrected value, and the focus comes last.
    EXPECT_EQ(box.calls, (std::vector<std::string>{"SetText", "SelectAll", "SetFocus"})) << '"' << c.text << '"';
    // This has to stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << '"' << c.text << '"';
    const MessageBox::Request& shown = test::MessageBoxes().Shown[0];
    EXPECT_EQ(shown.Prompt, c.message);
    EXPECT_EQ(shown.Style, 16);  // stop icon, one OK button
    EXPECT_EQ(shown.Title, MessageBox::kDefaultTitle);
    EXPECT_EQ(shown.ButtonCaptions[MessageBox::IdOk], "确定");
  }
}

TEST_F(UtilityTextRange, NumbersInsideTheRangeChangeNothing) {
  // Both bounds belong to the range. A valid text keeps its spelling, so "+100" and "64%" are not
  // rewritten, and without any call the selection and focus stay as they were.
  for (const char* text : {"50", "1", "100", "+100", "64%"}) {
    FakeTextBox box;
    box.text = text;
    box.tag = "42";
    Utility::CheckTextBoxRange(box, 1, 100);
    EXPECT_EQ(box.text, text);
    EXPECT_TRUE(box.calls.empty()) << text;
  }
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST_F(UtilityTextRange, NegativeBoundsAreWrittenWithTheirSign) {
  FakeTextBox box;
  // The tag can stay empty here: -300 is an integer, so the correction uses the bound and not the
  // previous value.
  box.text = "-300";
  Utility::CheckTextBoxRange(box, -200, 200);
  EXPECT_EQ(box.text, "-200");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "要求-200和200之间的整数数。已插入最接近的数值。");
}

}  // namespace
