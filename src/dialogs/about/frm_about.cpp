/*
 * Runs the frameless about box: an effect and the scrolling credits are drawn into a back buffer
 * on one timer, and painting just copies that buffer. A second timer asks for the music again at
 * intervals through an atomic state shared with the caller, which must outlive the dialog. Mouse
 * events are passed on to the effect. Every way of closing ends in Unload, which stops the timers
 * and stores the effect number for the next opening.
 */
#include "dialogs/about/frm_about.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <charconv>
#include <string>

#include "platform/resources.h"
#include "platform/settings_store.h"

namespace {

constexpr int32_t kMusicRepeatSeconds = 93;
constexpr int32_t kEffects = 5;

// The stored effect number; anything but a whole number 0 to 4 selects 0.
int32_t StoredEffect() {
  const std::string text = platform::SettingsStore::GetSetting("About", "AboutEffect", "0");
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return 0;
  int32_t value = 0;
  const char* end = text.data() + last + 1;
  const auto [ptr, ec] = std::from_chars(text.data() + first, end, value);
  // The whole trimmed text must be a number: " 3 " gives 3, while "3x", "2.5" and "5" give 0.
  if (ec != std::errc() || ptr != end || value < 0 || value >= kEffects) return 0;
  return value;
}

}  // namespace

FrmAbout::Contents FrmAbout::BuiltInContents() {
  return {platform::Resources::Load("Resource", "Tovi"), platform::Resources::Load("Resource", "About")};
}

FrmAbout::FrmAbout(std::atomic<int32_t>& musicState, QWidget* owner) : FrmAbout(musicState, BuiltInContents(), owner) {}

FrmAbout::FrmAbout(std::atomic<int32_t>& musicState, const Contents& contents, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), musicState_(musicState), w_(kWidth), h_(kHeight) {
  setModal(true);
  setFixedSize(w_, h_);
  // Without tracking, Qt reports moves only while a button is held, and the effects would not
  // follow a free pointer.
  setMouseTracking(true);
  // Qt then skips clearing the background, so paintEvent has to cover the whole window, as the
  // back buffer does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  backBuffer_ = QImage(w_, h_, QImage::Format_RGB32);
  backBuffer_.fill(Qt::black);

  effectNumber_ = StoredEffect();
  credits_ = std::make_unique<CreditsScroller>(CreditLinesFromAnsi(contents.Text), QFont(QStringLiteral("宋体"), 12),
                                               w_, h_);
  effect_ = MakeAboutEffect(effectNumber_, contents.Photo, w_, h_);
  // The first frame is drawn before the timers start, so the first paint already has a picture.
  // The effect goes first because it fills the frame that the credits are written on.
  effect_->DrawFrame(backBuffer_);
  {
    QPainter painter(&backBuffer_);
    credits_->DrawCredits(painter);
  }
  musicState_.store(kMusicPlay);

  // Coarse timers may be off by some percent, which would show as uneven scrolling at 35 ms.
  timCloud_.setTimerType(Qt::PreciseTimer);
  timCloud_.setInterval(35);
  connect(&timCloud_, &QTimer::timeout, this, &FrmAbout::TimCloudTick);
  timMusic_.setInterval(1000);
  connect(&timMusic_, &QTimer::timeout, this, &FrmAbout::TimMusicTick);
  timCloud_.start();
  timMusic_.start();
}

FrmAbout::~FrmAbout() { Unload(); }

void FrmAbout::ShowModal() {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) move(screen->geometry().center() - QPoint(w_ / 2, h_ / 2));
  exec();
}

void FrmAbout::TimCloudTick() {
  // Unload releases the effect, so a tick or mouse event arriving after it must find this check.
  if (!effect_) return;
  effect_->DrawFrame(backBuffer_);
  QPainter painter(&backBuffer_);
  credits_->DrawCredits(painter);
  // The painter is closed before the repaint is requested, leaving the buffer free to be read.
  painter.end();
  update();
}

void FrmAbout::TimMusicTick() {
  // One tick a second makes this a count of seconds; the 93rd tick asks for the music again and
  // restarts the count.
  if (++musicCounter_ < kMusicRepeatSeconds) return;
  musicState_.store(kMusicPlay);
  musicCounter_ = 0;
}

void FrmAbout::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), backBuffer_);
}

void FrmAbout::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->text() == QStringLiteral(" ")) close();
}

void FrmAbout::mouseMoveEvent(QMouseEvent* event) {
  if (effect_) effect_->PointerMoved(event->position().x(), event->position().y());
}

void FrmAbout::mousePressEvent(QMouseEvent* event) {
  if (effect_ && event->button() == Qt::LeftButton) effect_->LeftPressed(event->position().x(), event->position().y());
}

void FrmAbout::mouseReleaseEvent(QMouseEvent*) {
  if (effect_) effect_->ButtonReleased();
}

void FrmAbout::mouseDoubleClickEvent(QMouseEvent*) { close(); }

void FrmAbout::closeEvent(QCloseEvent* event) {
  Unload();
  QDialog::closeEvent(event);
}

// Accepting or rejecting a dialog arrives here without needing a close event, so the cleanup is
// called from this path too.
void FrmAbout::done(int result) {
  Unload();
  QDialog::done(result);
}

void FrmAbout::Unload() {
  // Close event, done and destructor can all run for one dialog; the flag lets the first do the
  // work and keeps the others from pausing music or saving again.
  if (unloaded_) return;
  unloaded_ = true;
  timCloud_.stop();
  timMusic_.stop();
  effect_.reset();
  // Each opening shows the next effect: after 4 the stored 5 is out of range, and StoredEffect
  // turns it back into 0.
  platform::SettingsStore::SaveSetting("About", "AboutEffect", std::to_string(effectNumber_ + 1));
  musicState_.store(kMusicPause);
}
