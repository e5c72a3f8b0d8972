/*
 * Hands out particle records by index and reuses freed ones, lowest first.
 */
#include "dialogs/about/particle_store.h"

int32_t ParticleStore::AllocParticle() {
  ++live_;
  if (live_ > Size()) {
    records_.resize(records_.size() + size_t(kGrowth));
    records_[size_t(live_)].State = 2;
    firstFree_ = live_ + 1;
    return live_;
  }
  // The search ends inside the store: live_ <= Size() after counting this one means a free record
  // exists.
  int32_t i = firstFree_;
  while (records_[size_t(i)].State != 0) ++i;
  records_[size_t(i)].State = 2;
  firstFree_ = i + 1;
  return i;
}

void ParticleStore::FreeParticle(int32_t index) {
  Particle& p = records_[size_t(index)];
  if (p.State <= 0) return;
  p.State = 0;
  --live_;
  if (index < firstFree_) firstFree_ = index;
}
