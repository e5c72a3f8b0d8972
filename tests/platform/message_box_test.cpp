/*
 * Drives ShowMessageBox through a recording presenter and checks both what reaches the dialog and
 * what comes back in the caller's variables. The fixture empties the recorder before each test.
 * Show passes buttons, title and check state by reference, and Last reads the request just
 * recorded. A reply queued before a call decides its answer and tick. Captions outlive a call, so
 * the order of calls within a test matters.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/sound.h"
#include "support/recording_message_box.h"

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { test::MessageBoxes().Clear(); }
  // Valid only after a call has reached the recorder since SetUp cleared it; back() on an empty
  // list is undefined.
  const MessageBox::Request& Last() { return test::MessageBoxes().Shown.back(); }

  // One call with the caller's variables, as the callers make it.
  int32_t Show(int32_t kind, int32_t& buttons, std::string& title, bool& checkState,
               const std::string& checkText = "", int32_t iconId = 0) {
    return MessageBox::ShowMessageBox("提示", buttons, title, kind, iconId, checkText, checkState);
  }
};

TEST_F(MessageBoxTest, KindAddsItsButtonsToTheCallersStyle) {
  int32_t buttons = 64;
  std::string title = "信息";
  bool state = false;
  EXPECT_EQ(Show(2, buttons, title, state), MessageBox::IdYes);
  EXPECT_EQ(buttons, 68);
  EXPECT_EQ(title, "信息");
  EXPECT_EQ(Last().Style, 68);
  EXPECT_EQ(Last().ButtonCaptions[6], "是(&Y)");
  EXPECT_EQ(Last().ButtonCaptions[7], "否(&N)");

  // Kinds 0 and 5 leave the style as it came, 1 adds 1, and 3 and 4 both add 3, so 0x100 with kind
  // 3 gives 0x103 and the default-button bits survive.
  struct Case { int32_t kind, buttonsIn, buttonsOut; };
  for (const Case& c : {Case{0, 0x30, 0x30}, Case{1, 0x10, 0x11}, Case{3, 0x100, 0x103},
                        Case{4, 0, 3}, Case{5, 2, 2}, Case{5, 0x45, 0x45}}) {
    int32_t b = c.buttonsIn;
    Show(c.kind, b, title, state);
    EXPECT_EQ(b, c.buttonsOut) << "kind " << c.kind;
  }
}

TEST_F(MessageBoxTest, EmptyTitleBecomesTheProductTitleInTheCallersVariable) {
  int32_t buttons = 0;
  std::string title;
  bool state = false;
  Show(5, buttons, title, state);
  EXPECT_EQ(title, "Dravn TessaLine 2.3");
  EXPECT_EQ(Last().Title, "Dravn TessaLine 2.3");
  MessageBox::ShowMessageBox("short form");
  EXPECT_EQ(Last().Title, "Dravn TessaLine 2.3");
  EXPECT_EQ(Last().Prompt, "short form");
}

TEST_F(MessageBoxTest, CaptionsPersistBetweenCallsAndEachKindSetsItsOwn) {
  int32_t buttons = 0;
  std::string title;
  bool state = true;
  Show(3, buttons, title, state);
  EXPECT_EQ(Last().ButtonCaptions[2], "取消(&C)");
  // The previous call wrote its button set back into this variable, so it is zeroed to let the
  // next kind start from a bare style.
  buttons = 0;
  test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdCancel, false});
  EXPECT_EQ(Show(4, buttons, title, state), MessageBox::IdCancel);
  EXPECT_EQ(Last().ButtonCaptions[2], "追加(&A)");
  // Same button set as kind 3; only the caption of the cancel button tells the two apart.
  EXPECT_EQ(Last().Style & MessageBox::StyleButtonMask, 3);

  // Kind 0 names only OK; what kind 4 left stays.
  buttons = 0;
  Show(0, buttons, title, state);
  EXPECT_EQ(Last().ButtonCaptions[1], "确定");
  EXPECT_EQ(Last().ButtonCaptions[2], "追加(&A)");
  EXPECT_EQ(Last().ButtonCaptions[6], "是(&Y)");

  buttons = 0;
  Show(1, buttons, title, state);
  EXPECT_EQ(Last().ButtonCaptions[1], "确认");
  EXPECT_EQ(Last().ButtonCaptions[2], "取消");

  buttons = 0;
  EXPECT_EQ(Show(5, buttons, title, state), MessageBox::IdOk);
  // Indexed by button id, 1 for OK to 7 for No; entry 0 belongs to no button and stays empty.
  const MessageBox::Captions all = {"", "确定", "取消", "终止", "重试", "忽略", "是", "否"};
  EXPECT_EQ(Last().ButtonCaptions, all);
  EXPECT_EQ(MessageBox::StoredCaptions(), all);
}

TEST_F(MessageBoxTest, CheckStateIsFalseOnlyAfterATick) {
  struct Case {
    std::string checkText;
    bool ticked;
    bool stateAfter;
  };
  for (const Case& c : {Case{"不再提示", true, false}, Case{"不再提示", false, true}, Case{"", true, true},
                        Case{"", false, true}}) {
    int32_t buttons = 64;
    std::string title = "信息";
    // Starts opposite to the expected result, so a call that never wrote the variable would fail.
    // With an empty check text a tick is ignored and the state still becomes true.
    bool state = !c.stateAfter;
    test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdYes, c.ticked});
    EXPECT_EQ(Show(2, buttons, title, state, c.checkText), MessageBox::IdYes);
    EXPECT_EQ(state, c.stateAfter) << "'" << c.checkText << "' ticked " << c.ticked;
    EXPECT_EQ(Last().CheckText, c.checkText);
  }
}

TEST_F(MessageBoxTest, IconIdPlaysItsSoundAndMarksTheStyle) {
  int32_t buttons = 0;
  std::string title;
  bool state = true;
  // The play count runs on across tests, so only differences from this value are compared.
  const int before = platform::Sound::PlayCount();
  Show(5, buttons, title, state, "", 103);
  EXPECT_EQ(platform::Sound::PlayCount(), before + 1);
  const std::vector<uint8_t> expected = platform::Resources::Load("SOUND", "EXCLAMATION");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(platform::Sound::LastPlayed(), expected);
  EXPECT_EQ(Last().IconId, 103);
  EXPECT_EQ(Last().Style, MessageBox::StyleUserIcon);
  EXPECT_EQ(buttons, 0) << "the user-icon flag is not the caller's";

  // Icon 0 plays nothing and the style is back to 0, so the flag of the call before does not carry
  // over.
  Show(5, buttons, title, state, "", 0);
  EXPECT_EQ(platform::Sound::PlayCount(), before + 1);
  EXPECT_EQ(Last().Style, 0);

  for (int32_t id : {101, 102, 104}) {
    Show(5, buttons, title, state, "", id);
    EXPECT_EQ(platform::Sound::LastPlayed(), platform::Resources::Load("SOUND", MessageBox::SoundNameOfIcon(id)));
  }
  EXPECT_EQ(platform::Sound::PlayCount(), before + 4);
}

TEST_F(MessageBoxTest, WithoutAPresenterTheDefaultButtonAnswers) {
  // The recorder is kept so that it can be put back below; later tests depend on it.
  MessageBox::Presenter* recorder = MessageBox::SetPresenter(nullptr);
  struct Case { int32_t style, id; };
  // The low digit picks the button set and the 0x100 steps pick its default: 0x102 is abort,
  // retry, ignore with the second as default, hence retry, 4. A default past the last button falls
  // back to the first, so 0x204 on yes and no gives 6.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{0x101, 2}, Case{0x102, 4}, Case{0x202, 5},
                        Case{0x203, 2}, Case{0x104, 7}, Case{0x204, 6}, Case{0x105, 2}, Case{0x344, 6}}) {
    int32_t buttons = c.style;
    std::string title;
    bool state = false;
    EXPECT_EQ(Show(5, buttons, title, state, "不再提示"), c.id) << std::hex << c.style;
    // No box means no tick, so the state turns from false to true even with a check text.
    EXPECT_TRUE(state);
  }
  MessageBox::SetPresenter(recorder);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

}  // namespace
