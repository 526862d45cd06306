// The four-beasts screen: exploration charges with their countdown, exploring once or with every
// charge (VIP 5), buying a charge, the four dungeon slots with their expiry, and the popups that
// show and apply an exploration's results. The exploration record outlives the screen.
#pragma once

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/actions/Action.h"

class FourBeastLayer : public eng::Layer {
 public:
  static constexpr int kOnTopZ = 10;
  static constexpr int kMaxCharges = 5;
  static constexpr int kChargeSeconds = 360;
  static constexpr int kExploreAllVip = 5;
  static constexpr int kSlots = 4;
  static constexpr int kPickerZ = 5;
  static constexpr int kPopupZ = 3;
  static constexpr double kSinglePopupSeconds = 1.5;

  // With a record (the four-beasts reply with its long keys), holds it; without one, takes the
  // record held; with neither, does nothing. Replaces the screen built before, on Data::mScene at
  // z 10 with onTop, else 0.
  static void new_(std::optional<nlohmann::json> record = std::nullopt, bool onTop = false);
  // Merges {Id, ...} into the kept record's dungeon entries of that Id, only keys they have.
  static void setBeastFbList(const nlohmann::json& update);
  // The exploration record kept for the run.
  static nlohmann::json& keptRecord();
  // The screen built last while it is on a scene, or null.
  static FourBeastLayer* current();

  // The charge labels, and the charge timer started again.
  void UpdateUseTime();
  // The charge purchase panel.
  void createBuyTimes();
  // The four dungeon slots.
  void createFbDetail();
  // The expiry countdown of slot j (1-4).
  void FbLastTime(int slot, bool noRedraw);
  // The popup of one exploration (the first result), gone after 1.5 s.
  void findGoodsResultSingle(const nlohmann::json& results);
  // The list of an exploration with every charge, row by row.
  void findGoodsResult(const nlohmann::json& results);

  // A result's gains into the player record and the bag and a found dungeon into the record
  // (the slots redrawn when a screen is given); silver and exp only when withCurrencies.
  static void applyResult(const nlohmann::json& result, FourBeastLayer* screen, bool withCurrencies = true);

  eng::Node* uiLayer() const { return m_ui.get(); }
  // 1 explore once, 2 explore with every charge.
  int exploreMode() const { return m_mode; }
  bool chargeTimerRunning() const { return m_chargeTimer != 0; }

 private:
  void createHome();
  void explore();
  void stepCharge();
  void stopChargeTimer();
  void showItemDetail(eng::Node* widget, bool held);

  eng::Ptr<eng::Node> m_ui;
  int m_mode = 1;
  uint64_t m_chargeTimer = 0;
  std::array<eng::Action*, kSlots> FbLastTimeTab{};
  int64_t m_priceShown = 0;
  eng::Ptr<eng::Node> m_detail;
};
