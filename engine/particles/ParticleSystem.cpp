// Emission, ageing and drawing of particles.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/RenderContext.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"

namespace eng {

namespace {

// Simulates a set of particles and draws each visible one as a textured quad. setConfig picks the
// texture and calls resetSystem, which clears the state and reseeds the generator; after that
// advance ages and moves the living particles, then calls emit for new ones, and draw only reads
// the result. emit fixes a particle's per-second changes of size, colour and spin at birth, so
// later steps just add them. Colours stay unclamped doubles until byte turns them into 0-255 for
// drawing.
uint8_t byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

ParticleColor add(const ParticleColor& a, const ParticleColor& b, double k) {
  return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a + b.a * k};
}

}  // namespace

Ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
  auto p = make<ParticleSystem>();
  if (const ParticleConfig* c = ParticleConfigCache::getInstance().get(file)) p->setConfig(*c);
  return p;
}

Ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto p = make<ParticleSystem>();
  p->setConfig(config);
  return p;
}

ParticleSystem::ParticleSystem() { setAnchorPoint({0, 0}); }

// The texture name is tried as a sprite frame first, then as an image file used whole. If both
// fail on a new node, frame_ stays null: particles still run but draw shows nothing.
void ParticleSystem::setConfig(const ParticleConfig& config) {
  config_ = config;
  if (auto f = SpriteFrameCache::getInstance().getSpriteFrameByName(config.texture)) {
    frame_ = f;
  } else if (auto t = TextureCache::getInstance().addImage(config.texture)) {
    frame_ = SpriteFrame::create(t, Rect{0, 0, static_cast<double>(t->width()), static_cast<double>(t->height())});
  }
  particles_.reserve(static_cast<std::size_t>(config.maxParticles));
  resetSystem();
}

void ParticleSystem::resetSystem() {
  particles_.clear();
  emitCounter_ = 0;
  elapsed_ = 0;
  active_ = config_.has_value();
  if (config_) random_.seed(config_->seed);
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  if (config_) scheduleUpdate([this](double dt) { advance(dt); });
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// unit lies in [0, 1) and is stretched to both sides: with var 10, 0.75 gives 5 and 0 gives -10. A
// zero var takes no draw from the generator, so giving one field a variance shifts the values of
// all that follow.
double ParticleSystem::spread(double var) {
  if (var == 0) return 0;
  // 53 bits of two draws, so the value is the same on every platform.
  std::uint64_t bits = (static_cast<std::uint64_t>(random_()) << 21) ^ random_();
  double unit = static_cast<double>(bits & ((std::uint64_t{1} << 53) - 1)) / static_cast<double>(std::uint64_t{1} << 53);
  return var * (unit * 2 - 1);
}

// The order of the spread calls is part of a seeded run; braced lists keep it, being evaluated
// left to right.
void ParticleSystem::emit() {
  const ParticleConfig& c = *config_;
  Particle p;
  p.life = std::max(c.life + spread(c.lifeVar), 0.0);
  p.pos = {spread(c.areaVar.x), spread(c.areaVar.y)};
  const double angle = (c.angle + spread(c.angleVar)) * std::numbers::pi / 180.0;
  const double speed = c.speed + spread(c.speedVar);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.size = std::max(c.startSize + spread(c.startSizeVar), 0.0);
  // A negative end size takes the already varied start size, so sizeDelta comes out 0.
  const double endSize = c.endSize < 0 ? p.size : std::max(c.endSize + spread(c.endSizeVar), 0.0);
  ParticleColor start{c.startColor.r + spread(c.startColorVar.r), c.startColor.g + spread(c.startColorVar.g),
                      c.startColor.b + spread(c.startColorVar.b), c.startColor.a + spread(c.startColorVar.a)};
  ParticleColor end{c.endColor.r + spread(c.endColorVar.r), c.endColor.g + spread(c.endColorVar.g),
                    c.endColor.b + spread(c.endColorVar.b), c.endColor.a + spread(c.endColorVar.a)};
  p.color = start;
  p.spin = c.startSpin + spread(c.startSpinVar);
  const double endSpin = c.endSpin + spread(c.endSpinVar);
  // Life 2 with sizes 16 to 4 gives -6 a second. At life 0 the division is skipped and the next
  // advance removes the particle.
  if (p.life > 0) {
    p.sizeDelta = (endSize - p.size) / p.life;
    p.colorDelta = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                    (end.a - start.a) / p.life};
    p.spinDelta = (endSpin - p.spin) / p.life;
  }
  particles_.push_back(p);
}

void ParticleSystem::advance(double dt) {
  if (!config_ || dt <= 0) return;
  const ParticleConfig& c = *config_;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) {
      // The last particle fills the gap and i stays put, so the moved one is still aged in this
      // step.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = {p.velocity.x + c.gravity.x * dt, p.velocity.y + c.gravity.y * dt};
    p.pos = {p.pos.x + p.velocity.x * dt, p.pos.y + p.velocity.y * dt};
    p.size = std::max(p.size + p.sizeDelta * dt, 0.0);
    p.color = add(p.color, p.colorDelta, dt);
    p.spin += p.spinDelta * dt;
    ++i;
  }
  if (!active_) return;
  elapsed_ += dt;
  if (c.emissionRate > 0) {
    // The fraction carries over: rate 30 with dt 0.05 gives 1.5, so one is emitted and 0.5 waits.
    emitCounter_ += dt * c.emissionRate;
    while (emitCounter_ >= 1 && static_cast<int>(particles_.size()) < c.maxParticles) {
      emit();
      emitCounter_ -= 1;
    }
    // A full system does not save up a burst for when room opens.
    if (static_cast<int>(particles_.size()) >= c.maxParticles) emitCounter_ = std::min(emitCounter_, 1.0);
  }
  // Tested after emission, so a duration of 0 still emits during its first step.
  if (c.duration >= 0 && elapsed_ >= c.duration) active_ = false;
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  if (!frame_ || particles_.empty()) return;
  const Size& orig = frame_->getOriginalSize();
  if (orig.width <= 0 || orig.height <= 0) return;
  const Paint base = shownPaint(ctx);
  const Rect trimmed = frame_->trimmedBox();
  for (const Particle& p : particles_) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    // The longer side of the untrimmed picture becomes p.size: 64 by 32 at size 16 gives k 0.25,
    // drawn 16 by 8.
    const double k = p.size / std::max(orig.width, orig.height);
    Rect box{(trimmed.minX() - orig.width / 2) * k, (trimmed.minY() - orig.height / 2) * k, trimmed.size.width * k,
             trimmed.size.height * k};
    Affine at = nodeToWorld * Affine::translation(p.pos.x, p.pos.y);
    if (p.spin != 0) {
      const double rad = p.spin * std::numbers::pi / 180.0, cs = std::cos(rad), sn = std::sin(rad);
      at = at * Affine{cs, -sn, sn, cs, 0, 0};  // clockwise in a y-up space
    }
    Paint paint = base;
    paint.color = {static_cast<uint8_t>(base.color.r * byte(p.color.r) / 255),
                   static_cast<uint8_t>(base.color.g * byte(p.color.g) / 255),
                   static_cast<uint8_t>(base.color.b * byte(p.color.b) / 255)};
    paint.opacity = static_cast<uint8_t>(base.opacity * byte(p.color.a) / 255);
    if (paint.opacity == 0) continue;
    TextureQuad q{frame_->getTexture().get(), frame_->getRect(), frame_->isRotated(), box, false, false};
    ctx.drawQuad(q, at, paint);
  }
}

}  // namespace eng
