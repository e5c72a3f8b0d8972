/*
 * Tests the two effects that compute their pictures, clouds and fireworks, and the record store
 * that the fireworks draw on. Both use random numbers, so the tests either seed the generator or
 * script its draws, and those that script them clear the script at the end so that later tests are
 * not fed from it. DrawFrame advances an effect by one frame, while MoveParticles moves the
 * records without painting, which lets single records be set up and followed by hand.
 */
#include <gtest/gtest.h>

#include "about_test_support.h"
#include "dialogs/about/cloud_effect.h"
#include "dialogs/about/fireworks_effect.h"
#include "dialogs/about/particle_store.h"
#include "platform/rnd.h"

namespace {

using namespace about_test;

TEST(CloudEffect, SkyPaletteRunsFromBlueToWhite) {
  platform::Rnd::Seed(7);
  CloudEffect clouds(W, H);
  // Three neighbouring entries share a colour: red and green are k / 3 and blue stays 255. Entry
  // 400 gives 133, or 0x8585FF. The indices reach past 765, the largest sum of three byte-sized
  // layer values.
  for (uint32_t k : {0u, 1u, 2u, 3u, 400u, 765u, 767u})
    EXPECT_EQ(clouds.SkyPalette()[k], (k / 3) << 16 | (k / 3) << 8 | 255u) << k;
}

TEST(CloudEffect, LayersDriftAtFullHalfAndNoSpeedAndTheirFirstCellIsZero) {
  platform::Rnd::Seed(7);
  CloudEffect clouds(W, H);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(clouds.Layer(k)[0], 0) << "layer " << k;
  EXPECT_NE(clouds.Layer(0), clouds.Layer(1));
  QImage window = Window();
  for (int tick = 1; tick <= 3; ++tick) {
    clouds.DrawFrame(window);
    EXPECT_EQ(clouds.LayerOffset(0).X, 2 * tick);
    EXPECT_EQ(clouds.LayerOffset(0).Y, tick);
    EXPECT_EQ(clouds.LayerOffset(1).X, tick);
    EXPECT_EQ(clouds.LayerOffset(1).Y, 0);
    EXPECT_EQ(clouds.LayerOffset(2).X, 0);
    EXPECT_EQ(clouds.LayerOffset(2).Y, 0);
  }
  // Window row H - 1 - i shows frame row i: the sum of the three shifted layers.
  const int32_t i = 10, j = 20;
  // After three ticks layer 0 has moved by (6, 3), layer 1 by (3, 0) and layer 2 not at all. Row
  // 10 and column 20 are far enough from the edges that no shifted position has to wrap.
  const int32_t sum = clouds.Layer(0)[size_t(i + 3) * W + size_t(j + 6)] + clouds.Layer(1)[size_t(i) * W + size_t(j + 3)] +
                      clouds.Layer(2)[size_t(i) * W + size_t(j)];
  EXPECT_EQ(Shown(window, j, H - 1 - i), clouds.SkyPalette()[size_t(sum)]);
}

TEST(CloudEffect, ThePointersMovementSteersTheDrift) {
  platform::Rnd::Seed(7);
  CloudEffect clouds(W, H);
  struct Move {
    double x, y;
    int32_t dx, dy;
  } moves[] = {
      {10, 0, -2, 0},  // the first movement compares with (0, 0)
      {5, 5, 2, 2},
      {5, 1, 0, -2},
      {5.4, 1, -2, 0},  // compared with the rounded last position
  };
  // Only the direction of a movement counts, not its length. Moving right gives -2 across and
  // moving down gives +2, while an unchanged coordinate gives 0. In the last case 5.4 is compared
  // with 5, so even a fraction counts as a move to the right.
  for (const Move& m : moves) {
    clouds.PointerMoved(m.x, m.y);
    EXPECT_EQ(clouds.DriftX(), m.dx) << m.x << "," << m.y;
    EXPECT_EQ(clouds.DriftY(), m.dy) << m.x << "," << m.y;
  }
}

TEST(CloudEffect, DisplacedValuesStayInAByte) {
  // Each call takes one draw. A draw of 0 pushes the value down, one near 1 pushes it up, and 0.5
  // leaves it as it is. The large range of 2048 forces both ends of the byte.
  platform::Rnd::ScriptDraws({0.0, 0.9999, 0.5});
  EXPECT_EQ(CloudEffect::DisplaceValue(10, 2048), 0);
  EXPECT_EQ(CloudEffect::DisplaceValue(200, 2048), 255);
  EXPECT_EQ(CloudEffect::DisplaceValue(100, 16), 100);
  platform::Rnd::ScriptDraws({});
}

TEST(ParticleStore, HandsOutTheLowestFreeRecordAndGrowsBy1000WhenFull) {
  ParticleStore store;
  EXPECT_EQ(store.Size(), 1000);
  // Records are numbered from 1, so a store of 1000 ends with record 1000 and the next request
  // makes it grow.
  for (int32_t i = 1; i <= 1000; ++i) ASSERT_EQ(store.AllocParticle(), i);
  EXPECT_EQ(store.AllocParticle(), 1001);
  EXPECT_EQ(store.Size(), 2000);
  EXPECT_EQ(store[1001].State, 2);
  store.FreeParticle(7);
  store.FreeParticle(7);  // a free record is left alone
  store.FreeParticle(3);
  // 1001 records minus the two freed ones. The repeated release of 7 must not lower the count
  // again.
  EXPECT_EQ(store.LiveCount(), 999);
  // Record 3 was freed last but comes first because it is the lowest. Once 3 and 7 are taken
  // again, the next free one is 1002.
  EXPECT_EQ(store.AllocParticle(), 3);
  EXPECT_EQ(store.AllocParticle(), 7);
  EXPECT_EQ(store.AllocParticle(), 1002);
}

// Scripted rockets that fly 100 frames: a launch at frame 0 and every 16th.
TEST(FireworksEffect, ARocketRisesAtFrameZeroAndEverySixteenth) {
  std::vector<double> draws;
  // Each launch uses seven draws. The 21 scripted here cover the launches at frames 0, 16 and 32,
  // and the check for none left confirms that nothing else has drawn.
  for (int rocket = 0; rocket < 3; ++rocket) draws.insert(draws.end(), {0.5, 0.5, 0.5, 0.0, 1.0, 0.0, 0.0});
  platform::Rnd::ScriptDraws(draws);
  FireworksEffect fireworks(W, H);
  QImage window = Window();
  for (int frame = 0; frame <= 32; ++frame) {
    fireworks.DrawFrame(window);
    int rockets = 0;
    for (int32_t i = 1; i <= fireworks.Store().Size(); ++i)
      if (fireworks.Store()[i].State != 0 && fireworks.Store()[i].Life >= 10000) ++rockets;
    ASSERT_EQ(rockets, frame / 16 + 1) << "frame " << frame;
  }
  EXPECT_EQ(fireworks.FrameCounter(), 33);
  EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 0u);
  // The first rocket (red, launched in the middle) has left a red trail.
  const Particle& first = fireworks.Store()[1];
  // The start keeps 50 pixels from either side, and a draw of 0.5 puts the rocket in the middle of
  // what remains.
  EXPECT_FLOAT_EQ(first.X, (W - 100) * 0.5f + 50);
  const QRgb trail = window.pixel(int(first.X), int(first.Y) + 10);
  EXPECT_GT(qRed(trail), 0);
  EXPECT_EQ(qBlue(trail), 0);
  platform::Rnd::ScriptDraws({});
}

TEST(FireworksEffect, ABurstInAFullStoreGrowsItAndItsSparksStartAtTheRocket) {
  platform::Rnd::Seed(3);
  FireworksEffect fireworks(W, H);
  ParticleStore& store = fireworks.Store();
  for (int32_t i = 1; i <= 1000; ++i) {
    // The record is allocated before the reference is taken. That order matters, as a request to a
    // full store makes it grow.
    Particle& p = store[store.AllocParticle()];
    p.State = 1;
    p.Life = 500;  // moving unseen
    p.Y = 10;
  }
  Particle& rocket = store[1000];
  rocket.X = 100;
  rocket.Y = 100;
  rocket.SpeedX = 0;
  // Each pass adds 0.1 to SpeedY, so the speed becomes 0 and the rocket is still at exactly y =
  // 100 when it bursts.
  rocket.SpeedY = -0.1f;
  // One pass short of the burst.
  rocket.Life = 10099;
  rocket.Color = 0x123456;

  fireworks.MoveParticles();
  EXPECT_EQ(store.Size(), 2000);
  EXPECT_EQ(store.LiveCount(), 999 + 100);
  // The 100 sparks take 1001 to 1100 and not the rocket's own number, so its record is released
  // only after they have been allocated.
  EXPECT_EQ(store[1000].State, 0);
  for (int32_t i = 1001; i <= 1100; ++i) {
    ASSERT_EQ(store[i].State, 2);
    EXPECT_EQ(store[i].X, 100.0f);
    EXPECT_EQ(store[i].Y, 100.0f);
    EXPECT_EQ(store[i].Life, 0);
    EXPECT_EQ(store[i].Color, 0x123456);
  }
  // Records made in a pass are not moved by it.
  fireworks.MoveParticles();
  EXPECT_EQ(store[1001].X, 100.0f);
}

TEST(FireworksEffect, ARecordBelowTheBottomStaysWhileRisingAndEndsOnceFalling) {
  platform::Rnd::Seed(3);
  FireworksEffect fireworks(W, H);
  ParticleStore& store = fireworks.Store();
  const int32_t i = store.AllocParticle();
  store[i].State = 1;
  store[i].Y = H + 50.0f;
  // SpeedY grows by 0.1 in each pass: -0.45 after the first, -0.05 after the fifth and +0.05 after
  // the sixth, when the record is falling and is released.
  store[i].SpeedY = -0.55f;
  fireworks.MoveParticles();
  EXPECT_EQ(store[i].State, 1);  // still rising (-0.45)
  for (int n = 0; n < 5; ++n) fireworks.MoveParticles();
  EXPECT_EQ(store[i].State, 0);
  EXPECT_EQ(store.LiveCount(), 0);
}

}  // namespace
