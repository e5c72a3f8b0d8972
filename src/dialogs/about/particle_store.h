#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/colors.h"

// One rocket or spark of the fireworks.
struct Particle {
  float X = 0, Y = 0;            // position in pixels, Y growing downwards
  float SpeedX = 0, SpeedY = 0;  // pixels per frame, SpeedY positive downwards
  int32_t LastX = 0, LastY = 0;  // rounded position before the last move
  int32_t Life = 0;              // frames lived: sparks from 0, rockets from 10000
  int32_t State = 0;             // 0 free, 1 live, 2 made in this frame
  COLORREF Color = 0;
};

// The records of the fireworks, indexed from 1. It only grows, by 1000 free records
// whenever every record is in use.
class ParticleStore {
 public:
  static constexpr int32_t kGrowth = 1000;
  ParticleStore() : records_(size_t(kGrowth) + 1) {}

  // A record in state 2: the one behind the others when all were in use, otherwise the
  // lowest free one.
  int32_t AllocParticle();
  // Frees a record in use; a free record is left alone.
  void FreeParticle(int32_t index);

  Particle& operator[](int32_t index) { return records_[size_t(index)]; }
  const Particle& operator[](int32_t index) const { return records_[size_t(index)]; }
  int32_t Size() const { return int32_t(records_.size()) - 1; }
  int32_t LiveCount() const { return live_; }

 private:
  std::vector<Particle> records_;  // entry 0 unused
  int32_t live_ = 0;
  // No free record lies below this index.
  int32_t firstFree_ = 1;
};
