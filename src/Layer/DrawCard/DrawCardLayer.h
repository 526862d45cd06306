// The recruit screen: the normal (silver) and advanced (ingot) draw shops, one card or ten,
// their prices, the free-draw countdowns and the draw request whose result screen it opens.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "common/DataParser.h"
#include "engine/events/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class DrawCardLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "DrawCard.json";
  static constexpr const char* kRemainTimeName = "Remain_Time_Label";
  static constexpr int kRemainTimeFontSize = 20;
  static constexpr double kRemainTimeGap = 5;
  static constexpr double kNpcDrop = 21;
  static constexpr int kResultZ = 10;
  static constexpr int kTutorialStep = 42;
  // Request types of the draw.
  static constexpr int kFreeDraw = 0, kPaidDraw = 1, kTenDraw = 2;

  // Shops by kind (1 normal, 2 advanced). The caller adds it to the running scene at z 5.
  static eng::Ptr<DrawCardLayer> create(std::map<int, DataParser::DrawShopInfo> shops);

  DrawCardLayer();
  bool init(std::map<int, DataParser::DrawShopInfo> shops);
  void onEnter() override;
  void onExit() override;

  // count 1 or 10: sends the draw and shows its result.
  void requestDrawCard(int kind, int count);
  // One countdown tick of both kinds.
  void updateReaminTimeNodes();
  // The countdown line, or the free text at 0 or less.
  eng::Ptr<eng::Node> createRemainTimeNode(std::int64_t seconds);
  void playAnimation();
  // The request type a single or ten draw of the kind would be sent with now.
  int drawType(int kind, int count) const;

  struct ShopState {
    std::optional<int> id;
    int freeTimes = 0;
    std::int64_t remainTime = 0;
    std::map<int, int> price;  // by count: 1 and 10
  };

  std::map<int, DataParser::DrawShopInfo> m_shops;
  std::map<int, ShopState> m_state;
  int m_curType = 0;
  int m_curTimes = 0;
  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::Node> GuideSprite;

 private:
  void tickNormal();
  void tickAdvanced();
  void placeRemainTime(eng::Node* priceBg, eng::Node* button, std::int64_t seconds);
  void onDrawn(int kind, int count, const nlohmann::json& reply);

  eng::TimerId m_timer = 0;
  eng::ListenerId m_drawAgain = 0;
};
