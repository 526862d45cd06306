// The slot dialog's placeholder and its stage-row builder.
#include "Layer/Hero/WearEquipAlert.h"

#include <string>

#include "Layer/Index/BattleLayer.h"
#include "common/HeroData.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "conf/StageRow.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kNormal = 1, kElite = 3;

// The stage row's boss.
int stageBoss(int chapter, int stage, bool elite) {
  CardInfo::InstanceInfo info = CardInfo::getInstanceInfo(chapter, stage, elite);
  if (const auto* row = std::get_if<conf::CampaignStage>(&info)) return row->SBoss;
  return 0;
}

std::string stageName(int chapter, int stage, bool elite) {
  CardInfo::InstanceInfo info = CardInfo::getInstanceInfo(chapter, stage, elite);
  if (const auto* row = std::get_if<conf::CampaignStage>(&info)) return row->ClassName;
  return std::string();
}
}  // namespace

eng::Ptr<WearEquipAlert> WearEquipAlert::create() {
  auto alert = eng::make<WearEquipAlert>();
  alert->setName("WearEquipAlert");
  return alert;
}

void WearEquipAlert::init(const HeroData& hero, int slot) {
  m_heroId = hero.Id;
  m_slot = slot;
}

void WearEquipAlert::pushBackChannelCell(eng::ui::ListView* list, eng::ui::Widget* rowModel,
                                         const CardInfo::AcquireChannel& channels) {
  if (!list || !rowModel) return;
  for (const CardInfo::AcquireEntry& entry : channels.Acquire) {
    eng::Ptr<eng::ui::Widget> row = rowModel->clone();
    ChannelInfo info{entry.Chapter, entry.Level, entry.isElite, entry.isAvailable};
    auto* boss = row->find<eng::ui::ImageView>("Task_Boss_Img");
    auto* base = row->find<eng::ui::ImageView>("Boss_Base_Img");
    auto* chapter = row->find<eng::ui::Text>("Chapter_Label");
    auto* name = row->find<eng::ui::Text>("Task_Name_Label");
    boss->loadTexture(CardInfo::getCardWholePicName(stageBoss(info.chapter, info.level, info.isElite)));
    chapter->setString("- " + DocHelper::getChapterName(info.chapter, info.isElite) + " -");
    name->setString(stageName(info.chapter, info.level, info.isElite));
    if (!info.available) {
      UIHelper::setGreyEffect(boss);
      UIHelper::setGreyEffect(base);
      chapter->setTextColor(UIHelper::textColor(Constant::COLOR::UNABLE_ACQUIRE));
      name->setTextColor(UIHelper::textColor(Constant::COLOR::UNABLE_ACQUIRE));
    }
    row->setUserData(info);
    row->setTouchEnabled(true);
    row->addTouchEventListener([info](eng::ui::Widget*, eng::ui::TouchEventType type) {
      if (type != eng::ui::TouchEventType::Ended) return;
      if (!info.available) {
        UIHelper::showAlertBar(Document::InstanceLockedDesc);
        return;
      }
      BattleLayer::new_(info.isElite ? kElite : kNormal, info.chapter, info.level);
    });
    list->pushBackCustomItem(row);
  }
}
