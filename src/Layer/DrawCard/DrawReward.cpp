// The reward record as the result screens show it, and what the two screens share.
#include "Layer/DrawCard/DrawReward.h"

#include <string>

#include "Layer/DrawCard/DrawKind.h"
#include "Layer/Index/GuideLayer.h"
#include "common/DataParser.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "scene/IndexScene.h"

namespace DrawReward {

namespace {
constexpr int kTutorialType = 1;
constexpr int kHubStep = 45;
}  // namespace

Shown shownOf(const nlohmann::json& record) {
  Shown s;
  s.recordId = DataParser::intField(record, "Id").value_or(0);
  s.kind = DataParser::intField(record, "t").value_or(Constant::RewardType::Item);
  s.id = s.recordId;
  s.count = DataParser::intField(record, "Num");
  if (!s.count) s.count = DataParser::intField(record, "c");
  s.star = DataParser::intField(record, "Star");
  if (s.kind == Constant::RewardType::Hero2Soul) {
    s.id = CardInfo::getPieceId(s.recordId);
    s.count = DataParser::intField(record, "Soul");
  } else if (s.kind == Constant::RewardType::Hero) {
    const HeroData* hero = PlayerMgr::getInstance().getHeroData(s.recordId);
    if (hero && hero->Star) s.star = hero->Star;
    s.count.reset();
  }
  return s;
}

bool isHero(int shownId) { return CardInfo::getCardSubType(shownId) == Constant::CardSubType::Hero; }

bool isHeroLike(int shownId) {
  int sub = CardInfo::getCardSubType(shownId);
  return sub == Constant::CardSubType::Hero || sub == Constant::CardSubType::HeroPiece;
}

void fillPrice(eng::ui::ImageView* costImg, eng::ui::Text* priceLabel, int kind, int price) {
  costImg->loadTexture(std::string(kind == DrawKind::NORMAL ? Constant::ResName::Icon_Silver : Constant::ResName::Icon_Gold));
  priceLabel->setString(std::to_string(price));
}

void turnForever(eng::Node* light) {
  light->runAction(eng::RepeatForever::create(eng::RotateBy::create(kLightTurnSeconds, 360)));
}

bool atDrawCheckpoint() { return Data::guideDone() == kDrawCheckpoint; }

void saveAfterDraw() { SendHelper::createGuide(kTutorialType, kAfterDrawCheckpoint); }

void leaveForHub() {
  IndexScene::setDisDrop(1);
  IndexScene::new_();
  GuideLayer::new_(kHubStep);
}

}  // namespace DrawReward
