// Particle systems: counts over time up to the cap, a particle's path under gravity at fixed
// steps, pause, stepped runs that repeat, a pixel probe, and missing or damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderStage.h"
#include "engine/particles/ParticleSystem.h"

using namespace rt;

namespace {

// A property-list dict of the given entries (already written as plist elements).
std::string plist(const std::string& entries) {
  // The fixed head supplies format and texture, so each case spells out only the entries it tests.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>format</key><integer>1</integer><key>texture</key><string>dot.png</string>" +
         entries + "</dict></plist>";
}
// std::to_string writes six decimals, so 3.5 becomes 3.500000 and reads back exactly.
std::string real(const char* key, double v) {
  return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
}

// Speed, gravity and the variances keep ParticleConfig's defaults; tests that need movement or
// spread set them on the returned copy.
ParticleConfig still(int most, double rate, double life) {
  ParticleConfig c;
  c.texture = "dot";
  c.maxParticles = most;
  c.emissionRate = rate;
  c.life = life;
  c.startSize = 8;
  return c;
}

// Makes a temporary folder a search path of the stage's director and caches a white picture as
// "dot", the name still() uses. White lets the particle's own colour show unchanged. It needs a
// Stage first, so declare it after one; it is then destroyed before it.
struct Files {
  TempDir dir;
  explicit Files(Stage& st) {
    st.runner->director().fileUtils().addSearchPath(dir.path(), true);
    TextureCache::getInstance().addTexture("dot", solid(8, 8, kWhite));
  }
};

}  // namespace

TEST(Particles, TheCountFollowsTheRateUpToTheCap) {
  Stage st(100000);  // 0.1 s steps
  Files f(st);
  auto ps = ParticleSystem::createWithConfig(still(5, 20, 10));
  st.scene->addChild(ps);
  st.runner->step(1);  // the update first runs in the frame after the add
  // The first count is only a baseline. What is checked is the growth of one full step, 20 * 0.1 =
  // 2.
  const int first = ps->getParticleCount();
  st.runner->step(1);
  EXPECT_EQ(ps->getParticleCount() - first, 2) << "20 a second over 0.1 s";
  // Five more steps would emit 10 particles at this rate, well past the cap of 5.
  st.runner->step(5);
  EXPECT_EQ(ps->getParticleCount(), 5) << "never above maxParticles";
  // Emission has to end first, or new particles would take the place of those that die in the long
  // advance.
  ps->stopSystem();
  ps->advance(10.01);  // every particle's life runs out
  EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST(Particles, ALifeEndsAndADurationStopsTheEmission) {
  ParticleConfig c = still(100, 8, 0.5);
  c.duration = 1;
  auto ps = ParticleSystem::createWithConfig(c);
  // 8 a second * 0.125 s is one particle a step, and eight steps add up to exactly the 1 s
  // duration, since 0.125 has no rounding error in binary. A life of 0.5 s spans four steps, so
  // four of the eight are left.
  for (int i = 0; i < 8; ++i) ps->advance(0.125);  // one a step
  EXPECT_FALSE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), 4) << "the last half second's particles still live";
  for (int i = 0; i < 4; ++i) ps->advance(0.125);
  EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST(Particles, APathUnderGravityAtFixedSteps) {
  // A cap of 1 with a high rate fills at once and keeps a single particle to follow; its life of
  // 100 s far outlasts the 2.1 s simulated.
  ParticleConfig c = still(1, 1000, 100);
  c.speed = 50;
  c.angle = 0;
  c.gravity = {0, -10};
  auto ps = ParticleSystem::createWithConfig(c);
  // The step that emits a particle does not move it, so the n steps counted below start from zero.
  ps->advance(0.1);  // emitted at the origin
  ASSERT_EQ(ps->getParticleCount(), 1);
  EXPECT_DOUBLE_EQ(ps->particles()[0].pos.x, 0);
  const int n = 20;
  for (int i = 0; i < n; ++i) ps->advance(0.1);
  const Particle& p = ps->particles()[0];
  // Velocity first, then position: x = n dt v, y = -g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(p.pos.x, n * 0.1 * 50, 1e-9);
  // With n = 20 this is -0.1 * 210 = -21, while x is 100. Moving before updating the velocity
  // would give -19 instead, so the order of the two shows here.
  EXPECT_NEAR(p.pos.y, -10 * 0.01 * n * (n + 1) / 2.0, 1e-9);
  EXPECT_NEAR(p.velocity.y, -10 * 0.1 * n, 1e-9);
}

TEST(Particles, PauseStopsItAndSteppedRunsRepeat) {
  ParticleConfig c = still(50, 30, 1.5);
  c.speed = 40, c.speedVar = 30, c.angleVar = 180, c.areaVar = {20, 10}, c.lifeVar = 0.5;
  // Each run builds its own stage and system from the same configuration. The variances spread the
  // particles, so equal positions also mean that every new system draws the same spread.
  auto run = [&c](bool pauseHalfway) {
    Stage st;
    auto ps = ParticleSystem::createWithConfig(c);
    st.scene->addChild(ps);
    st.runner->step(30);
    if (pauseHalfway) {
      ps->pause();
      // auto takes a copy, so the paused frames cannot alter the values compared against.
      auto before = ps->particles();
      st.runner->step(30);
      EXPECT_EQ(ps->getParticleCount(), static_cast<int>(before.size()));
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ps->particles()[i].pos.x, before[i].pos.x);
      ps->resume();
    }
    // With or without the pause, a run has 60 active frames in total.
    st.runner->step(30);
    return ps->particles();
  };
  auto a = run(false), b = run(false), paused = run(true);
  ASSERT_EQ(a.size(), b.size());
  // Without this check two empty runs would pass the loops below without comparing anything.
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].pos.x, b[i].pos.x);
    EXPECT_EQ(a[i].pos.y, b[i].pos.y);
  }
  ASSERT_EQ(paused.size(), a.size()) << "a pause only delays";
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(paused[i].pos.x, a[i].pos.x);
}

TEST(Particles, EachParticleIsDrawnInItsColourWhereItIs) {
  Stage st;
  Files f(st);
  ParticleConfig c = still(1, 1000, 100);
  // Start and end colour are the same, so the particle's age does not affect the probe.
  c.startColor = {1, 0, 0, 1};
  c.endColor = {1, 0, 0, 1};
  c.startSize = 10;
  auto ps = ParticleSystem::createWithConfig(c);
  ps->setPosition(200, 100);
  st.scene->addChild(ps);
  st.runner->step(2);
  ASSERT_EQ(ps->getParticleCount(), 1);
  st.draw();
  EXPECT_PIXEL(st, 200, 100, kRed, 2);  // a 10 x 10 box centred on the node
  // The box reaches 5 pixels each way from (200, 100): 196 and 104 lie just inside it, 207 just
  // outside.
  EXPECT_PIXEL(st, 196, 104, kRed, 2);
  EXPECT_PIXEL(st, 207, 100, kBlack, 0);
  ps->setVisible(false);
  st.draw();
  EXPECT_PIXEL(st, 200, 100, kBlack, 0);
}

TEST(Particles, AFileIsReadAndAMissingOrDamagedOneGivesAnEmptyNode) {
  Stage st;
  Files f(st);
  f.dir.put("good.plist", plist("<key>maxParticles</key><integer>7</integer>" + real("emissionRate", 3.5) +
                                "<key>startColor</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>"));
  // Well-formed XML, but the cap is a string where a number is needed; the next file is cut off in
  // the middle of the dict.
  f.dir.put("bad.plist", plist("<key>maxParticles</key><string>many</string>"));
  f.dir.put("broken.plist", "<plist><dict><key>format</key>");
  auto good = ParticleSystem::create("good.plist");
  ASSERT_FALSE(good->isEmpty());
  EXPECT_EQ(good->config()->maxParticles, 7);
  EXPECT_DOUBLE_EQ(good->config()->emissionRate, 3.5);
  EXPECT_DOUBLE_EQ(good->config()->startColor.g, 0.5);
  for (const char* name : {"missing.plist", "bad.plist", "broken.plist"}) {
    auto ps = ParticleSystem::create(name);
    EXPECT_TRUE(ps->isEmpty()) << name;
    // An empty node must still be usable in a scene: it is added and stepped like any other and
    // simply emits nothing.
    st.scene->addChild(ps);
    st.runner->step(3);
    EXPECT_EQ(ps->getParticleCount(), 0) << name;
  }
  std::string why;
  // A cap of zero is refused, and the reason given has to name the offending key.
  EXPECT_FALSE(parseParticleConfig(plist("<key>maxParticles</key><integer>0</integer>"), &why));
  EXPECT_NE(why.find("maxParticles"), std::string::npos) << why;
  EXPECT_FALSE(parseParticleConfig(plist(real("emissionRate", 1)), &why)) << "no cap";
  // The configuration cache is shared by the whole process, so it is dropped here rather than left
  // to later tests.
  ParticleConfigCache::destroyInstance();
}
