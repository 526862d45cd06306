// The talisman merge screen: a target and a source talisman chosen with the talisman picker;
// an exp merge for silver, or at equal levels of 30 and more a skill merge for ingots.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Layer/Refine/RefineScreen.h"
#include "common/TalismanData.h"

class TalismanMergeLayer : public RefineScreen {
 public:
  static constexpr const char* kLayoutFile = "TalismanMerge.json";  // under res/resource/

  // The target slot holds the talisman of that unique key when one is given.
  static eng::Ptr<TalismanMergeLayer> create(std::optional<std::string> uk = std::nullopt);

  TalismanMergeLayer();
  void init(std::optional<std::string> uk);
  void onExit() override;

  void openPicker(bool target);
  void setSlot(const std::string& uk);
  void setMergeSkill(bool on);
  void merge();
  bool skillMergePossible() const;

  TalismanData* m_targetInfo = nullptr;
  TalismanData* m_sourceInfo = nullptr;
  bool m_bSelTarget = true;
  bool m_bMergeSkill = false;
  bool m_needRefresh = false;

 protected:
  void onPicked(const std::any& choice) override;

 private:
  void refresh();
  void showSlot(const char* frameName, const TalismanData* t);
  void onMerged(const nlohmann::json& reply, const std::string& sourceUK);
};
