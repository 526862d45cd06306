// The arena shop: eight goods paid in arena coins, each bought once through the buy dialog, the
// countdown to the server's renewal, and a refresh paid with a token or with coins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class PvpShop : public eng::Layer {
 public:
  static constexpr const char* kName = "PvpShop";
  static constexpr const char* kLayoutFile = "pvp_shop.json";
  static constexpr int kSlots = 8;
  static constexpr int kTokenItem = 200302;
  static constexpr int kDialogZ = 100;
  static constexpr const char* kCoinFrame = "s_299994.png";
  static constexpr double kCoinScale = 0.3;
  static constexpr double kCoinLeft = 10;
  static constexpr const char* kDigitsFile = "res/resource/images/PicText/text_num_1.png";
  static constexpr int kDigitWidth = 22, kDigitHeight = 28;
  static constexpr double kPriceScale = 0.58;
  static constexpr double kPriceDrop = 10;
  static constexpr const char* kCoinName = "price_coin";
  static constexpr const char* kPriceName = "price_num";
  static constexpr const char* kIconName = "goods_icon";
  static constexpr const char* kDisabledButton = "res/resource/images/ui/common/common_btn_shop_disable.png";
  static constexpr const char* kSoldFrame = "res/resource/images/ui/common/icon_frame_1.png";
  static constexpr const char* kNoCoins = "斗法币不足";
  static constexpr const char* kSoulSuffix = "灵魂石";
  static constexpr const char* kUnknownItem = "物品未注册";

  // Stores the shop reply as Data::PvpShopList and lays the shop onto the arena layout at z 2.
  static PvpShop* updateData(eng::Node* arenaLayout, const nlohmann::json& reply);
  // The catalogue name of an item; a hero's soul stone "<hero>灵魂石"; else "物品未注册".
  static std::string goodsName(int itemId);

  PvpShop();
  ~PvpShop() override;
  // The price button of goods key 0 to 7: the coin test, then the buy dialog.
  void buy(int key);
  // "Button_shop_update": the coin test, then a token refresh at once or a paid one after a
  // confirm.
  void refresh();

  eng::Ptr<eng::ui::Widget> m_widget;
  std::int64_t m_timeLast = 0;

 private:
  void drawSlot(int key, const nlohmann::json& goods);
  void drawSoldOut(int key);
  void drawCoins();
  void tick();
  void sendRefresh(int payWith);
  eng::ui::Widget* slotOf(int key);

  eng::TimerId m_timer{};
  bool m_ticking = false;
  // Cleared when the view goes, so a purchase answered later draws nothing on it.
  std::shared_ptr<PvpShop*> m_self;
};
