// The talisman synthesis screen: the catalogue of talismans, the chosen target's picture among
// its two particle effects, its four pieces and the owned counts per colour; synthesis by
// request 53, and the ways to the refine screen, the package and robbing.
#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "conf/FaBao.h"
#include "engine/node/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Widget.h"

class TalismanSynthLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "TalismanSynth.json";  // under res/resource/
  static constexpr double kParticleScale = 0.75;

  // Created only by the talisman manager; the target is the piece's talisman, else the default.
  static eng::Ptr<TalismanSynthLayer> create(std::optional<int> pieceId = std::nullopt);

  TalismanSynthLayer();
  void init(std::optional<int> pieceId);
  void onExit() override;

  void selectTarget(int talismanId);
  void synthesise();
  void openPieceBrief(int slot);
  void refresh();

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<conf::FaBaoRow> m_talismanList;
  std::optional<conf::FaBaoRow> m_curTarget;
  eng::Ptr<eng::ParticleSystem> m_particleBg;
  eng::Ptr<eng::ParticleSystem> m_floatStar;

 private:
  void buildList();
  void buildDesc();
  void replaceParticles();
  void onSynthesised(const nlohmann::json& reply);
  bool m_left = false;
};
