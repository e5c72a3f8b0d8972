/*
 * Simulates rockets and sparks as records in one particle store and draws each as a short line
 * into a picture that persists between frames. A frame launches a rocket when due, blurs the old
 * picture, moves the records and then draws them. The blur comes before the drawing, so new
 * strokes are sharp while older ones fade.
 */
#include "dialogs/about/fireworks_effect.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "base/pixel_math.h"
#include "dialogs/about/window_frame.h"
#include "platform/rnd.h"

namespace {

// Life tells the two kinds of record apart: sparks count up from 0, rockets from this value.
constexpr int32_t kRocketLife = 10000;
constexpr int32_t kSparks = 100;

float NextFloat() { return float(platform::Rnd::Next()); }

// The limit keeps the value inside the int32_t range before it is rounded.
int32_t Rounded(float v) { return RoundHalfEven(Clamp(double(v), -1e9, 1e9)); }

COLORREF RandomColor() {
  const int32_t r = RoundHalfEven(255.0 * NextFloat());
  const int32_t g = RoundHalfEven(255.0 * NextFloat());
  const int32_t b = RoundHalfEven(255.0 * NextFloat());
  return COLORREF(r | g << 8 | b << 16);
}

}  // namespace

FireworksEffect::FireworksEffect(int32_t width, int32_t height) : w_(width), h_(height) {
  trails_.CreateNewImage(width, height, 24, 0);
  trails_.SetSelection(&selection_);
}

FireworksEffect::~FireworksEffect() {
  // The selection is destroyed before the picture, being declared after it, so it is detached
  // here.
  trails_.SetSelection(nullptr);
  trails_.DisposeResource();
}

void FireworksEffect::DrawFrame(QImage& window) {
  if (frame_ % 16 == 0) LaunchRocket();
  trails_.BoxBlur(2);
  DrawParticles();
  ++frame_;
  AboutFrame::ShowImage(trails_, window);
}

void FireworksEffect::LaunchRocket() {
  const int32_t i = store_.AllocParticle();
  Particle& p = store_[i];
  p.X = float(w_ - 100) * NextFloat() + 50.0f;
  p.Y = float(h_);
  p.LastX = Rounded(p.X);
  p.LastY = Rounded(p.Y);
  p.SpeedX = 2.0f * NextFloat() - 1.0f;
  // Y grows downwards: the rocket starts upwards at 4 to 10 pixels a frame, and MoveParticles
  // slows it by 0.1 each move.
  p.SpeedY = -4.0f - 6.0f * NextFloat();
  // The random start sets the fuse: a rocket starting at 10040 bursts on its 60th move, when Life
  // reaches 10100.
  p.Life = kRocketLife + int32_t(std::floor(NextFloat() * 100.0f));
  p.Color = RandomColor();
}

void FireworksEffect::MoveParticles() {
  if (store_.LiveCount() == 0) return;
  // Indexes start at 1, and the size is read again on each pass because a burst can enlarge the
  // store.
  for (int32_t i = 1; i <= store_.Size(); ++i) {
    Particle& p = store_[i];
    // DrawParticles sets state 1 after this pass, so a record not yet in that state is first drawn
    // where it was made and moves from the next frame on.
    if (p.State != 1) continue;
    p.LastX = Rounded(p.X);
    p.LastY = Rounded(p.Y);
    p.SpeedY += 0.1f;
    p.X += p.SpeedX;
    p.Y += p.SpeedY;
    // Only a falling record is dropped below the bottom edge; one still rising may come back into
    // view.
    if (p.Y > float(h_) && p.SpeedY > 0) {
      store_.FreeParticle(i);
      continue;
    }
    ++p.Life;
    if (p.Life == 300) store_.FreeParticle(i);
    else if (p.Life == kRocketLife + 100) Burst(i);
  }
}

// The sparks are made by index: making them may enlarge the store and move the records.
void FireworksEffect::Burst(int32_t rocket) {
  const float x = store_[rocket].X, y = store_[rocket].Y;
  const COLORREF color = store_[rocket].Color;
  for (int32_t n = 0; n < kSparks; ++n) {
    const int32_t j = store_.AllocParticle();
    Particle& s = store_[j];
    s.X = x;
    s.Y = y;
    s.LastX = Rounded(x);
    s.LastY = Rounded(y);
    // A random direction over the full circle and a speed of up to 10 spread the sparks in a disc
    // around the burst.
    const float theta = NextFloat() * 6.2831855f;
    const float v = NextFloat() * 10.0f;
    s.SpeedX = std::cos(theta) * v;
    s.SpeedY = std::sin(theta) * v;
    s.Life = 0;
    s.Color = color;
  }
  store_.FreeParticle(rocket);
}

void FireworksEffect::DrawParticles() {
  MoveParticles();
  QImage view = trails_.Hdc() ? trails_.Hdc()->PaintView() : QImage();
  if (view.isNull()) return;
  QPainter painter(&view);
  for (int32_t i = 1; i <= store_.Size(); ++i) {
    Particle& p = store_[i];
    if (p.State == 0) continue;
    p.State = 1;
    int width = 0;
    // Sparks are drawn 1 pixel wide up to Life 255 and then stay unseen until they are freed at
    // 300; rockets are 3 pixels wide.
    if (p.Life >= 0 && p.Life <= 255) width = 1;
    else if (p.Life >= kRocketLife && p.Life < kRocketLife + 100) width = 3;
    if (width == 0) continue;
    const QColor color(platform::RedOf(p.Color), platform::GreenOf(p.Color), platform::BlueOf(p.Color));
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(p.LastX, p.LastY, Rounded(p.X), Rounded(p.Y));
  }
}
