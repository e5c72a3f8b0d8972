/*
 * Turns a message into bars in a one-bit bitmap and copies that bitmap onto an image.
 * GenerateBarCode measures the texts, sizes the bitmap and places drawRect_, which DrawBars and
 * DrawPattern then move rightwards element by element; the message row goes on last.
 * ComputeBarWidth, DrawBars and DrawMessageRow each hold the symbol layout in their own terms, so
 * a change to one has to be matched in the others. Patterns and check digits come from the barcode
 * tables.
 */
#include "filters/make/bar_code.h"

#include <algorithm>
#include <vector>

#include "base/pixel_math.h"
#include "filters/make/bar_code_tables.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/ansi_text.h"
#include "platform/text_out.h"

namespace {

constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF;

// No range check: a non-digit gives a number outside 0 to 9, such as 17 for 'A', for which the
// digit tables return an empty pattern.
int32_t DigitOf(char c) { return int32_t(static_cast<unsigned char>(c)) - 48; }
// Folds a non-digit to 0, which keeps 10 * first + second within 0 to 99 for Interleaved 2 of 5
// pairs.
int32_t ValueOf(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
bool IsCodabarGuard(char c) { return c >= 'A' && c <= 'D'; }

}  // namespace

// Worked out from the current widths: SetRatio(3) at narrow width 2 stores 6, and a later narrow
// width of 3 makes this return 2.
int32_t CBarCode::Ratio() const { return Narrow() == 0 ? 0 : wideBarWidth_ / Narrow(); }

void CBarCode::SetRatio(int32_t v) { wideBarWidth_ = (v > 1 ? v : 2) * Narrow(); }

std::string CBarCode::EncodedMessage() const {
  std::string text = AnsiText::FromUtf8(message_);
  // Digits are encoded in pairs, so "123" becomes "0123"; a zero in front leaves the number's
  // value unchanged.
  if (barCodeType_ == BarCodeI2of5 && text.size() % 2 == 1) text.insert(text.begin(), '0');
  // The size test keeps a lone "A" from counting as both start and stop letter. "12" becomes
  // "A12B".
  if (barCodeType_ == BarCodeCodabar &&
      !(text.size() >= 2 && IsCodabarGuard(text.front()) && IsCodabarGuard(text.back())))
    text = "A" + text + "B";
  return text;
}

int32_t CBarCode::QuietSpace() const {
  // The symbology's minimum of white beside the quiet modules of its own pattern.
  int32_t modules = 0;
  switch (barCodeType_) {
    case BarCodeEAN13: modules = 11 - 9; break;  // 11 on the left, 9 of them drawn
    case BarCodeCode39:
    case BarCodeCode93:
    case BarCodeI2of5:
    case BarCodeCodabar: modules = 10; break;
    default: break;
  }
  // EAN-13 at narrow width 3 needs 2 * 3 = 6 pixels, so a leftSpace_ of 4 grows to 6; UPC-A and
  // Postnet take leftSpace_ as it is.
  return std::max(leftSpace_, modules * Narrow());
}

int32_t CBarCode::ComputeBarWidth(std::string_view ansi) const {
  const int32_t n = Narrow(), w = wideBarWidth_;
  const int32_t L = int32_t(ansi.size());
  switch (barCodeType_) {
    case BarCodeEAN13:
    // Quiet, guard, six digits of 7, centre, six digits, guard, quiet: 9 + 3 + 42 + 5 + 42 + 3 + 9
    // modules.
    case BarCodeUPCA: return 113 * n;
    // The 2 stands for the "*" at either end. Each character includes a narrow gap after it, and
    // the last gap is taken off: one character with n = 1, w = 2 gives 13 * 3 - 1 = 38.
    case BarCodeCode39: return (7 * n + 3 * w) * (L + 2) - n;
    case BarCodeCode93: {
      int32_t symbols = 0;
      for (char c : ansi) {
        int32_t first, second;
        barcode::Code93Values(static_cast<unsigned char>(c), first, second);
        symbols += (first >= 0) + (second >= 0);
      }
      // The 4 are start, both check symbols and stop; the 1 is the bar that closes the stop
      // pattern.
      return n * (9 * (symbols + 4) + 1);
    }
    // A bar and its gap take 2n: five bars for each digit, five for the check digit and two frame
    // bars make 10L + 10 + 4.
    case BarCodePostnet: return n * (10 * L + 14);
    // Start is four narrow elements, a pair of digits six narrow and four wide, stop one wide and
    // two narrow.
    case BarCodeI2of5: return 4 * n + (L + L % 2) * (3 * n + 2 * w) + w + 2 * n;
    case BarCodeCodabar: {
      int32_t width = 0;
      for (char c : ansi) {
        const std::string_view ch(&c, 1);
        const std::string_view p = barcode::CodabarPattern(ch);
        // DrawPattern draws nothing for an empty pattern, so such a character must add no width
        // either.
        if (p.empty()) continue;
        const bool threeWide = std::count(p.begin(), p.end(), 'w') == 3;
        width += threeWide ? 5 * n + 3 * w : 6 * n + 2 * w;
      }
      return width;
    }
    default: return 0;
  }
}

int32_t CBarCode::BarWidth() {
  // GenerateBarCode relies on the stored total for centring, so this has to run before any text is
  // placed.
  totalWidth_ = ComputeBarWidth(EncodedMessage()) + 2 * QuietSpace();
  return totalWidth_;
}

std::string CBarCode::RetrieveLeftPattern(int32_t digit) const { return std::string(barcode::EanSetA(digit)); }

// drawRect_ is the pen: Left equals Right on entry, each element widens Right, fills, then moves
// Left up to it. The position carries over between calls, so successive patterns join without a
// gap.
void CBarCode::DrawPattern(std::string_view pattern, int32_t mode) {
  const int32_t n = Narrow();
  platform::Rect& r = drawRect_;
  auto fill = [&](bool bar) { memDc_.FillRect(r, bar ? kBlack : kWhite); };
  switch (mode) {
    case BarCodeEAN13:
    case BarCodeUPCA:
      for (char letter : pattern) {
        r.Right += n;
        // Set for each module because DrawBars switches guardbarHeight_ between the guards, which
        // reach lower, and the shorter data digits.
        r.Bottom = r.Top + guardbarHeight_ + barHeight_;
        fill(letter == 'b');
        r.Left += n;
      }
      break;
    case BarCodeCode93:
      for (char letter : pattern) {
        r.Right += n;
        fill(letter == 'b');
        r.Left += n;
      }
      break;
    case BarCodePostnet:
      for (char letter : pattern) {
        r.Right += n;
        r.Top = barTop_;
        if (letter == 'b') {
          fill(true);
        } else {
          fill(false);
          // The full height was just cleared to white; a short bar then fills only the lower half,
          // from barTop_ + barHeight_ / 2 down.
          r.Top = RoundHalfEven(barHeight_ / 2.0 + barTop_);
          fill(true);
        }
        r.Top = barTop_;
        r.Left += n;
        r.Right += n;
        fill(false);
        r.Left += n;
      }
      break;
    case BarCodeCode39:
    case BarCodeI2of5:
    case BarCodeCodabar:
      for (size_t i = 0; i < pattern.size(); ++i) {
        const int32_t width = pattern[i] == 'n' ? n : wideBarWidth_;
        r.Right += width;
        // This restarts with a bar on each call, which works because patterns followed by another
        // have an even number of letters.
        fill(i % 2 == 0);  // the first, third ... letters are bars
        r.Left += width;
      }
      break;
    default: break;
  }
}

bool CBarCode::DrawBars(std::string_view ansi) {
  const int32_t L = int32_t(ansi.size());
  const int32_t mode = barCodeType_;
  auto draw = [&](std::string_view p) { DrawPattern(p, mode); };
  auto d = [&](int32_t k) { return DigitOf(ansi[size_t(k - 1)]); };  // k from 1
  switch (mode) {
    case BarCodeEAN13: {
      if (L != 12) return false;
      const int32_t guard = guardbarHeight_;
      draw("sssssssss");
      draw("bsb");
      // The first digit has no bars of its own; it selects the sets for digits 3 to 7. A 5 gives
      // "EEOOE": B, B, A, A, B.
      const std::string_view parity = barcode::EanParity(d(1));
      guardbarHeight_ = 0;
      draw(barcode::EanSetA(d(2)));
      for (int32_t k = 3; k <= 7 && !parity.empty(); ++k)
        draw(parity[size_t(k - 3)] == 'O' ? barcode::EanSetA(d(k)) : barcode::EanSetB(d(k)));
      guardbarHeight_ = guard;
      draw("sbsbs");
      guardbarHeight_ = 0;
      for (int32_t k = 8; k <= 12; ++k) draw(barcode::EanSetC(d(k)));
      draw(barcode::EanSetC(barcode::EanCheckDigit(ansi)));
      guardbarHeight_ = guard;
      draw("bsb");
      draw("sssssssss");
      return true;
    }
    case BarCodeUPCA: {
      if (L != 11) return false;
      const int32_t guard = guardbarHeight_;
      draw("sssssssss");
      draw("bsb");
      // Drawn before the guard height is zeroed, so the first digit is as tall as the guards, as
      // is the check digit at the other end.
      draw(RetrieveLeftPattern(d(1)));
      guardbarHeight_ = 0;
      for (int32_t k = 2; k <= 6; ++k) draw(RetrieveLeftPattern(d(k)));
      guardbarHeight_ = guard;
      draw("sbsbs");
      guardbarHeight_ = 0;
      for (int32_t k = 7; k <= 11; ++k) draw(barcode::EanSetC(d(k)));
      guardbarHeight_ = guard;
      draw(barcode::EanSetC(barcode::EanCheckDigit(ansi)));
      draw("bsb");
      draw("sssssssss");
      return true;
    }
    case BarCodeCode39:
      draw(barcode::Code39Pattern("*"));
      for (char c : ansi) draw(barcode::Code39Pattern(std::string_view(&c, 1)));
      draw(barcode::Code39Pattern("*"));
      return true;
    case BarCodeCode93: {
      draw(barcode::Code93Pattern(47));
      std::vector<int32_t> values;
      for (char c : ansi) {
        int32_t first, second;
        barcode::Code93Values(static_cast<unsigned char>(c), first, second);
        for (int32_t v : {first, second}) {
          if (v < 0) continue;
          // The check symbols cover shift symbols too, so both values of a two-symbol character
          // are collected in drawing order.
          values.push_back(v);
          draw(barcode::Code93Pattern(v));
        }
      }
      int32_t c = 0, k = 0;
      barcode::Code93Checks(values.data(), int32_t(values.size()), c, k);
      draw(barcode::Code93Pattern(c));
      draw(barcode::Code93Pattern(k));
      draw(barcode::Code93Pattern(48));
      return true;
    }
    case BarCodePostnet:
      draw("b");
      for (char c : ansi) {
        // A character without a pattern is drawn as a single tall bar.
        const std::string_view p = barcode::PostnetPattern(DigitOf(c));
        draw(p.empty() ? std::string_view("b") : p);
      }
      draw(barcode::PostnetPattern(barcode::DigitSumCheck(ansi)));
      draw("b");
      return true;
    case BarCodeI2of5:
      draw("nnnn");
      for (size_t k = 0; k < ansi.size(); k += 2) {
        const int32_t next = k + 1 < ansi.size() ? ValueOf(ansi[k + 1]) : 0;
        draw(barcode::Interleaved25Pattern(10 * ValueOf(ansi[k]) + next));
      }
      draw("wnn");
      return true;
    case BarCodeCodabar:
      for (char c : ansi) draw(barcode::CodabarPattern(std::string_view(&c, 1)));
      return true;
    default: return true;
  }
}

void CBarCode::DrawText(int32_t x, int32_t y, std::string_view ansi) {
  platform::TextOutA(memDc_, x, y, std::string(ansi));
}

// Relies on DrawBars having accepted the length: the EAN-13 and UPC-A branches index fixed
// positions. Each text is centred using the average character width, not its own.
void CBarCode::DrawMessageRow(std::string_view ansi, int32_t y) {
  const int32_t L = int32_t(ansi.size());
  if (L == 0) return;
  const double n = Narrow(), x0 = originX_;
  const double avg = double(messageWidth_) / L;
  auto at = [&](double x, std::string_view text) { DrawText(RoundHalfEven(x), y, text); };
  auto one = [&](int32_t k) { return ansi.substr(size_t(k - 1), 1); };
  switch (barCodeType_) {
    case BarCodeEAN13: {
      at(x0 + (9 * n - avg) / 2, one(1));
      // Digit 2 starts after 9 quiet and 3 guard modules, 7 * 2 - 2 = 12. The centre guard adds 5
      // for the right half, so digit 8 starts at 7 * 8 + 3 = 59.
      for (int32_t k = 2; k <= 7; ++k) at(x0 + n * (7 * k - 2) + (7 * n - avg) / 2, one(k));
      for (int32_t k = 8; k <= 12; ++k) at(x0 + n * (7 * k + 3) + (7 * n - avg) / 2, one(k));
      const std::string check(1, char('0' + barcode::EanCheckDigit(ansi)));
      at(x0 + 94 * n + (7 * n - avg) / 2, check);
      at(x0 + 104 * n + (9 * n - avg) / 2, ">");
      break;
    }
    case BarCodeUPCA: {
      at(x0 + (9 * n - avg) / 2, one(1));
      at(x0 + 18 * n + (35 * n - 5 * avg) / 2, ansi.substr(1, 5));
      at(x0 + 60 * n + (35 * n - 5 * avg) / 2, ansi.substr(6, 5));
      const std::string check(1, char('0' + barcode::EanCheckDigit(ansi)));
      at(x0 + 104 * n + (9 * n - avg) / 2, check);
      break;
    }
    case BarCodeCode39: {
      const double u = 7 * n + 3 * wideBarWidth_;
      // Starting at k = 1 skips the width of the leading "*".
      for (int32_t k = 1; k <= L; ++k) at(x0 + k * u + (u - avg) / 2, one(k));
      break;
    }
    case BarCodeCode93:
    case BarCodePostnet:
    case BarCodeI2of5:
    // Measured from the bitmap's left edge rather than originX_, since totalWidth_ already
    // includes both quiet zones.
    case BarCodeCodabar: at((totalWidth_ - messageWidth_) / 2.0, ansi); break;
    default: break;
  }
}

void CBarCode::GenerateBarCode() {
  const std::string ansi = EncodedMessage();
  const std::string description = AnsiText::FromUtf8(barDescription_);
  // Measured with a device context of no bitmap, as on the screen.
  platform::Dc screen;
  platform::FontHandle saved = screen.SelectFont(messageFont_);
  const platform::TextSize message = platform::GetTextExtentA(screen, ansi);
  screen.SelectFont(saved);
  messageWidth_ = message.Width;
  messageHeight_ = message.Height;
  // Zeroed first so that a description since removed reserves no height.
  descriptionWidth_ = descriptionHeight_ = 0;
  if (!description.empty()) {
    saved = screen.SelectFont(descriptionFont_);
    const platform::TextSize d = platform::GetTextExtentA(screen, description);
    screen.SelectFont(saved);
    descriptionWidth_ = d.Width;
    descriptionHeight_ = d.Height;
  }

  const int32_t w = BarWidth();
  const int32_t h = barHeight_ + mesDist_ + desDist_ + descriptionHeight_ + messageHeight_;
  if (w != bitmapWidth_ || h != bitmapHeight_ || !bitmap_) {
    bitmapWidth_ = w;
    bitmapHeight_ = h;
    // The old section is deselected before the assignment below destroys it.
    memDc_.Select(nullptr);
    bitmap_ = platform::DibSection::Create(w, h, 1);
    if (bitmap_) {
      const platform::RgbQuad table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
      bitmap_->SetColorTable(0, 2, table);
    }
    memDc_.Select(bitmap_.get());
  }
  if (!bitmap_) return;  // nothing to draw into: a size of 0 or beyond the section limit
  memDc_.FillRect({0, 0, w, h}, kWhite);

  const int32_t quiet = QuietSpace();
  // Left equal to Right is the empty rectangle DrawPattern expects to start from.
  originX_ = drawRect_.Left = drawRect_.Right = quiet;
  barTop_ = drawRect_.Top = desDist_ + descriptionHeight_;
  drawRect_.Bottom = barTop_ + barHeight_;
  memDc_.SetBkColor(kWhite);
  memDc_.SetTextColor(kBlack);

  if (!description.empty()) {
    saved = memDc_.SelectFont(descriptionFont_);
    DrawText(RoundHalfEven((totalWidth_ - descriptionWidth_) / 2.0), 0, description);
    memDc_.SelectFont(saved);
  }
  // A wrong length leaves a white bitmap with at most the description.
  if (!DrawBars(ansi)) return;
  saved = memDc_.SelectFont(messageFont_);
  DrawMessageRow(ansi, barTop_ + barHeight_ + mesDist_);
  memDc_.SelectFont(saved);
}

void CBarCode::Render(CImage& img, int32_t destX, int32_t destY) const {
  platform::Dc* target = img.Hdc();
  if (!bitmap_ || !target) return;
  // Width 113 centred on 100 gives 43.5, rounded to the even 44.
  const int32_t x = RoundHalfEven(destX - bitmapWidth_ / 2.0);
  const int32_t y = RoundHalfEven(destY - bitmapHeight_ / 2.0);
  platform::Dc::BitBlt(*target, x, y, bitmapWidth_, bitmapHeight_, memDc_, 0, 0);
  if (img.PixelFormat() != PixelFormat32bppARGB || !img.Pointer()) return;
  // Block copies into 32-bit sections leave alpha 0: the drawn rectangle is made opaque.
  const int32_t left = std::max(x, 0), top = std::max(y, 0);
  // A symbol wholly outside the image leaves an empty range, and the loops do nothing.
  const int32_t right = std::min(x + bitmapWidth_, img.Width()), bottom = std::min(y + bitmapHeight_, img.Height());
  for (int32_t row = top; row < bottom; ++row) {
    uint8_t* p = img.Pointer() + int64_t(row) * img.Stride();
    for (int32_t col = left; col < right; ++col) p[col * 4 + 3] = 255;
  }
}
