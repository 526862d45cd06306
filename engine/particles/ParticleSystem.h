// A particle system node: emits from a description (a particle file) into its own space, so the
// particles move with the node; advances in its per-frame update with its own seeded generator,
// so a stepped run repeats exactly, and stops while paused; draws each particle as its texture
// through the compositor. A missing or damaged file gives an empty node.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/node/Node.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/texture/SpriteFrame.h"

namespace eng {

struct Particle {
  Vec2 pos, velocity;
  double life = 0;  // seconds left
  double size = 0, sizeDelta = 0;
  ParticleColor color, colorDelta;
  double spin = 0, spinDelta = 0;
};

class ParticleSystem : public Node {
 public:
  // From a particle file (through the search paths and the description cache).
  static Ptr<ParticleSystem> create(const std::string& file);
  static Ptr<ParticleSystem> createWithConfig(const ParticleConfig& config);

  ParticleSystem();

  // Advances by dt seconds: ages and moves the living particles, then emits what the rate gives
  // up to the cap. The per-frame update calls it.
  void advance(double dt);
  // Emission stops; the living particles run out their life.
  void stopSystem() { active_ = false; }
  void resetSystem();

  bool isActive() const { return active_; }
  bool isEmpty() const { return !config_; }
  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  const ParticleConfig* config() const { return config_ ? &*config_ : nullptr; }

  void onEnter() override;
  void onExit() override;
  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 private:
  void setConfig(const ParticleConfig& config);
  void emit();
  double spread(double var);  // uniform in [-var, var]

  std::optional<ParticleConfig> config_;
  Ptr<SpriteFrame> frame_;
  std::vector<Particle> particles_;
  std::mt19937 random_;
  double emitCounter_ = 0, elapsed_ = 0;
  bool active_ = false;
};

}  // namespace eng
