// The hero detail's promotions (methods of HeroInfoLayer): the advance, sent once all six slots
// are worn (after a confirm when refines would be lost), and the star-up for souls. The model
// takes each reply at once, so a screen closed meanwhile loses nothing.
#include <string>

#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/SoulAcquireAlert.h"
#include "Layer/Hero/UpGradeRetAlert.h"
#include "Layer/Hero/UpStarRetAlert.h"
#include "Layer/Alert/RewardAlert.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
constexpr int kPopupZ = 20;
}

void HeroInfoLayer::upGrade() {
  if (!m_heroInfo || !m_heroInfo->EquipList) return;
  bool losesRefines = false;
  for (const EquipSlot& slot : *m_heroInfo->EquipList) {
    if (!slot.isEquip) {
      UIHelper::showAlertBar(Document::UpGradeNeedEquip);
      return;
    }
    if (slot.EnchantLv.value_or(0) > 0 || slot.EnchantExp.value_or(0) > 0) losesRefines = true;
  }
  if (m_heroInfo->EquipList->size() < static_cast<std::size_t>(kSlots)) {
    UIHelper::showAlertBar(Document::UpGradeNeedEquip);
    return;
  }
  const int heroId = m_heroInfo->Id;
  eng::Ptr<HeroInfoLayer> self(this);
  auto send = [self, heroId] {
    socketInit::new_({{"c", Command::HeroGradeUp}, {"p", {{"Id", heroId}}}}, [self, heroId](const nlohmann::json& reply) {
      if (!reply.is_object()) return;
      PlayerMgr& model = PlayerMgr::getInstance();
      self->m_needReloadList = true;
      const HeroData* stored = model.getHeroData(heroId);
      if (!stored) return;
      HeroData before = *stored;
      if (auto a = reply.find("a"); a != reply.end()) model.setHeroData(*a);
      nlohmann::json refund = reply.value("b", nlohmann::json::array());
      if (!refund.is_array()) refund = nlohmann::json::array();
      // The refund enters the model with the reply; its popup follows the result popup.
      if (!refund.empty()) model.acquireReward(refund);
      if (!self->isRunning()) return;
      self->onPromoted(before, refund);
    });
  };
  if (losesRefines) {
    UIHelper::showConfirmAlert(Document::format(Document::UpGradeConfirm, m_heroInfo->Name), send);
  } else {
    send();
  }
}

void HeroInfoLayer::onPromoted(const HeroData& before, const nlohmann::json& refund) {
  const HeroData* after = PlayerMgr::getInstance().getHeroData(before.Id);
  if (!after) return;
  HeroInfoLayer* self = this;
  auto alert = UpGradeRetAlert::create(before, *after, [self, refund] {
    if (refund.empty()) return;
    self->addChild(UIHelper::createRewardAlert(refund, std::string(Document::UpGradePaybackTitle)), kPopupZ);
  });
  addChild(alert, kPopupZ);
  DelayCall::after(this, kPromoteReloadSeconds, [this] {
    requestHeroListRefresh();
    reload();
  });
}

void HeroInfoLayer::upStar() {
  if (!m_heroInfo) return;
  const int need = m_heroInfo->NeedSoulNum;
  if (need == -1 || m_heroInfo->CurSoulNum < need) {
    addChild(SoulAcquireAlert::create(m_heroInfo->Id), kPopupZ);
    return;
  }
  const int heroId = m_heroInfo->Id;
  eng::Ptr<HeroInfoLayer> self(this);
  socketInit::new_({{"c", Command::HeroStarUp}, {"p", {{"Id", heroId}}}}, [self, heroId, need](const nlohmann::json& reply) {
    if (!reply.is_object()) return;
    PlayerMgr& model = PlayerMgr::getInstance();
    self->m_needReloadList = true;
    // Spent before the record is stored, so the stored record reads the souls left.
    model.subPackageItemNum(CardInfo::getPieceId(heroId), need);
    model.setHeroData(reply);
    if (!self->isRunning()) return;
    if (const HeroData* after = model.getHeroData(heroId)) self->addChild(UpStarRetAlert::create(*after), kPopupZ);
    DelayCall::after(self.get(), kPromoteReloadSeconds, [raw = self.get()] {
      raw->requestHeroListRefresh();
      raw->reload();
    });
  });
}
