#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace adjust_ui {

// A value as the number boxes show it after a drag or a wheel step: "+25", "0", "-30".
std::string SignedText(int32_t value);

// The value after one wheel notch (raw wParam of the wheel message: 0 or less is a turn
// towards the user), or nothing when the value is already at that end of min .. max.
std::optional<int32_t> WheelStep(int32_t value, uint32_t wParam, int32_t min, int32_t max);

// The integer a number box's text holds (beyond 32 bits: the nearer end of the 32-bit
// range), or nothing for a text that is no integer text.
std::optional<int32_t> BoxInteger(const std::string& text);

// What leaving a box with a range check of its own leaves behind: the text it becomes
// and the message that says so; nothing for a text that may stay.
struct LeaveCorrection {
  std::string Text;
  std::string Message;
};
std::optional<LeaveCorrection> CheckOnLeaving(const std::string& text, const std::string& lastValid,
                                              int32_t min, int32_t max);

// The title, style and kind of the correction message.
constexpr const char* kCorrectionTitle = "索引颜色";
constexpr int32_t kCorrectionStyle = 16;
constexpr int32_t kCorrectionKind = 5;

}  // namespace adjust_ui
