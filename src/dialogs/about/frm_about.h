#pragma once
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/about/about_effect.h"
#include "dialogs/about/credits_scroller.h"

// The about box: a borderless modal window of 495 x 361 with one of five animated
// backgrounds and the credits rising over it. Each opening shows the effect stored in
// the settings and stores the next one; the box asks the music thread, through the
// shared word, to play the tune when it opens and every 93 s, and to pause when it
// closes. Space, Esc or a double-click closes it.
class FrmAbout : public QDialog {
  Q_OBJECT
 public:
  static constexpr int32_t kWidth = 495, kHeight = 361;
  // The music word's commands.
  static constexpr int32_t kMusicPlay = 3, kMusicPause = 4;

  // The sample picture's and the credits' file bytes (the built-in ones by default).
  struct Contents {
    std::vector<uint8_t> Photo, Text;
  };
  static Contents BuiltInContents();

  FrmAbout(std::atomic<int32_t>& musicState, QWidget* owner = nullptr);
  FrmAbout(std::atomic<int32_t>& musicState, const Contents& contents, QWidget* owner = nullptr);
  ~FrmAbout() override;

  // Centred on the screen, modal.
  void ShowModal();

  // The animation tick (35 ms) and the music repeat counter's tick (1 s).
  void TimCloudTick();
  void TimMusicTick();

  int32_t EffectNumber() const { return effectNumber_; }
  AboutEffect& Effect() { return *effect_; }
  CreditsScroller& Credits() { return *credits_; }
  const QImage& BackBuffer() const { return backBuffer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void Unload();

  std::atomic<int32_t>& musicState_;
  int32_t w_, h_;
  int32_t effectNumber_ = 0;
  QImage backBuffer_;
  std::unique_ptr<AboutEffect> effect_;
  std::unique_ptr<CreditsScroller> credits_;
  QTimer timCloud_, timMusic_;
  int32_t musicCounter_ = 0;
  bool unloaded_ = false;
};
