// The arena's fight records: the list with each fight's result, opponent, rank change and age,
// and the replay of a record (its fight text checked and decoded, both line-ups rebuilt from
// their entries in battle order, and the replay battle started).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/HeroPro.h"
#include "engine/base/Ref.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class PvpRecord : public eng::Layer {
 public:
  static constexpr const char* kBadRecord = "回放记录不正常";
  static constexpr const char* kName = "PvpRecord";
  static constexpr const char* kLayoutFile = "pvp_record.json";
  static constexpr double kRowSeconds = 0.01;  // row k is built k times this after opening
  static constexpr double kHeadScale = 0.8;
  static constexpr const char* kWinFlag = "res/resource/images/ui/common/win_flag.png";
  static constexpr const char* kLoseFlag = "res/resource/images/ui/common/lose_flag.png";
  static constexpr const char* kDownArrow = "res/resource/images/ui/pvp/record/icon_down.png";

  // Lays the records onto the arena layout at z 2 from a reply of the records request (a list,
  // shown in the order received); without a list the view stays empty.
  static PvpRecord* updateData(eng::Node* arenaLayout, const nlohmann::json& reply);
  // Fills the list, row k k times kRowSeconds from now.
  void createHome();
  // "n秒前", "n分前", "n小时前" or "n天前" of a fight that many seconds ago (a future one is 0秒前).
  static std::string ageText(std::int64_t secondsAgo);

  eng::Ptr<eng::ui::Widget> m_widget;
  nlohmann::json m_list = nlohmann::json::array();

  // [own entries, enemy entries] from a record's d, or nothing when d is missing, empty, "ssss",
  // not base64, not JSON, or not two lists of hero entries a battle can be built from.
  static std::optional<nlohmann::json> decode(const nlohmann::json& d);
  // Replays record position (from 1) of the record list through the arena start's replay step;
  // a record without a sound fight text shows the toast kBadRecord and starts nothing. True when
  // the replay started.
  static bool StartPlayBack(const nlohmann::json& records, int position);

  // The stat block of one recorded hero: id, star, level, class, the class figure b read as a
  // class for the quality, skill levels, its rolls, and every slot value of h worn as equipment
  // 301010 at its L and E.
  static HeroPro unitOf(const nlohmann::json& entry);

 private:
  void createRow(int position);
};
