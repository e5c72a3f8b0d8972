#pragma once
#include <cstdint>

#include "dialogs/about/about_effect.h"
#include "dialogs/about/particle_store.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"

// Fireworks: a rocket rises from the bottom edge every 16 frames and bursts into 100
// sparks of its colour after 1 to 100 frames; the trails fade by a box blur of the
// whole picture every frame.
class FireworksEffect : public AboutEffect {
 public:
  FireworksEffect(int32_t width, int32_t height);
  ~FireworksEffect() override;

  void DrawFrame(QImage& window) override;

  ParticleStore& Store() { return store_; }
  int32_t FrameCounter() const { return frame_; }
  const CImage& Trails() const { return trails_; }
  // One move of every live record, with the bursts of rockets that reach their end.
  void MoveParticles();

 private:
  void LaunchRocket();
  void Burst(int32_t rocket);
  void DrawParticles();

  int32_t w_, h_;
  CImage trails_;
  CSelection selection_;
  ParticleStore store_;
  int32_t frame_ = 0;
};
