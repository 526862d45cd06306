// The pre-battle screen's stand-in: the star marks, the elite attempts label and the stat-block
// cache the battle's results refresh.
#include "Layer/Index/PointsLayer.h"

#include <algorithm>
#include <string>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"

eng::Ptr<PointsLayer> PointsLayer::create(std::shared_ptr<BattlePointsData> points) {
  auto layer = eng::make<PointsLayer>();
  layer->setName("PointsLayer");
  layer->m_PointsData = points ? std::move(points) : std::make_shared<BattlePointsData>();
  for (int k = 1; k <= 3; ++k) {
    auto star = eng::ui::ImageView::create();
    star->setName("Image_star2_" + std::to_string(k));
    star->setVisible(false);
    layer->addChild(star);
  }
  auto times = eng::ui::Text::create();
  times->setName("Label_day_last_times");
  layer->addChild(times);
  return layer;
}

PointsLayer* PointsLayer::current() { return dynamic_cast<PointsLayer*>(Data::mLayer.get()); }

void PointsLayer::updateStar(std::optional<int> stars) {
  PointsLayer* layer = current();
  if (!layer) return;
  for (int k = 1; k <= 3; ++k)
    if (eng::Node* star = layer->findDescendant("Image_star2_" + std::to_string(k)))
      star->setVisible(stars && k <= *stars);
}

void PointsLayer::updateLastTimes() {
  PointsLayer* layer = current();
  if (!layer) return;
  auto* label = dynamic_cast<eng::ui::Text*>(layer->findDescendant("Label_day_last_times"));
  if (!label) return;
  const int used = layer->m_PointsData->LastTimes.value_or(0);
  label->setString(std::to_string(std::max(3 - used, 0)) + "/3");
}

std::map<int64_t, HeroPro>& PointsLayer::heroDataTable() {
  static std::map<int64_t, HeroPro> table;
  return table;
}

void PointsLayer::resetHeroDataTable() { heroDataTable().clear(); }
