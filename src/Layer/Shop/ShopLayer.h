// The mystic shop: eight goods the server chose, bought at once or through the buy dialog,
// renewed when the countdown runs out or by a refresh paid with a token or ingots; on entry it
// offers to sell the sellable bag items.
#pragma once

#include <cstdint>

#include "common/DataParser.h"
#include "engine/events/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
}

class ShopLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "Shop.json";
  static constexpr int kSlots = 8;
  static constexpr int kPriceLabelTag = 101;
  static constexpr double kPriceLabelScale = 0.58;
  static constexpr const char* kDigitsFile = "res/resource/images/PicText/text_num_1.png";
  static constexpr int kDigitWidth = 22, kDigitHeight = 28;
  static constexpr const char* kSellOutImage = "res/resource/images/PicText/text_sell_out.png";
  static constexpr const char* kSellOutName = "SELL_OUT_MASK";
  static constexpr const char* kNameNodeName = "name_node";
  // The name line's font size (whole pixels in our text engine).
  static constexpr int kNameFontSize = 18;
  static constexpr double kNameTopGap = 10;
  static constexpr double kFirstReloadSeconds = 0.01;
  static constexpr int kTutorialCheckpoint = 46;
  static constexpr int kTutorialStep = 47;
  static constexpr int kDialogZ = 100;

  // The caller adds it to Data::mScene at z 5.
  static eng::Ptr<ShopLayer> create(DataParser::MysteryShopInfo shop);

  ShopLayer();
  bool init(DataParser::MysteryShopInfo shop);
  void onEnter() override;
  void onExit() override;

  // Redraws the counters and the eight slots from the shop record.
  void reload();
  void reloadGoodsNode(eng::ui::Widget* goodsBg, int slot, const DataParser::ShopGoods& goods);
  eng::Ptr<eng::Node> createNameNode(const DataParser::ShopGoods& goods);
  // One countdown second; at 0 the shop asks the server for its renewed goods.
  void updateRemainTime();
  // The sellable bag items offered for sale in one go.
  void showAutoSellAlert();
  void refreshBtnOnTouched(eng::ui::Widget* button, eng::ui::TouchEventType type);

  DataParser::MysteryShopInfo m_shopInfo;
  std::int64_t m_remainTime = 0;
  int m_refreshCost = 0;
  int m_tokenNum = 0;
  eng::ui::Widget* m_selectedTab = nullptr;
  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::Node> GuideSprite;

 private:
  // A record from the server: its countdown replaces the running one.
  void takeRecord(DataParser::MysteryShopInfo shop);
  void quickBuy(int slot);
  void openBuyDialog(int slot);
  void sendRefresh(int payWith);
  void markSoldOut(int slot);
  void tabOnTouched(eng::ui::Widget* tab, eng::ui::TouchEventType type);
  const DataParser::ShopGoods* goodsAt(int slot) const;

  bool m_recordFresh = true;
  eng::TimerId m_timer = 0;
  eng::ListenerId m_sellOut = 0;
};
