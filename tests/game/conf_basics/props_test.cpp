// The prop table as the game gives it.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "conf/Constant.h"
#include "conf/Tool.h"

namespace {

using Opt = std::optional<int>;

TEST(Tool, FortySevenProps) {
  std::set<int> expected;
  // Adds a run of ids with both ends included.
  auto span = [&](int from, int to) {
    for (int i = from; i <= to; ++i) expected.insert(i);
  };
  // The seven runs hold 6, 4, 3, 4, 16, 6 and 8 ids, which makes 47. Adding a prop means extending
  // a run here and the count below.
  span(200010, 200015);
  span(200100, 200103);
  span(200200, 200202);
  span(200300, 200303);
  span(299951, 299966);
  span(299981, 299986);
  span(299992, 299999);
  std::set<int> actual;
  for (const auto& [id, row] : conf::Tool::rows()) {
    actual.insert(id);
    // The id is stored twice, as the map key and inside the row, and the two must agree.
    EXPECT_EQ(row.Id, id);
    EXPECT_GE(row.Color, 1);
    EXPECT_LE(row.Color, 4);
  }
  // Comparing whole sets catches both an absent prop and an unexpected one, which the count alone
  // could not tell apart.
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(actual.size(), 47u);
}

TEST(Tool, ShownRows) {
  struct Case {
    int id;
    const char* name;
    int color;
    // Optional, because a column the game leaves out is different from one that holds 0.
    Opt effect, gold, canUse, isSell, show;
  };
  const Opt no;
  // The last five columns are effect, gold, canUse, isSell and show. In the sellable bars 200100
  // to 200103 effect and gold hold the same amount, while the pills have separate figures, such as
  // 10 and 100 for 200010.
  const Case cases[] = {{200010, "小经验丸", 1, 10, 100, 1, no, 1},
                        {200011, "中经验丸", 2, 50, 400, 1, no, 1},
                        {200012, "大经验丸", 3, 100, 1000, 1, no, 1},
                        {200013, "蟠桃", 3, 300, 1200, 1, no, 1},
                        {200014, "百年蟠桃", 4, 500, 2000, 1, no, 1},
                        {200015, "千年蟠桃", 4, 1500, 4000, 1, no, 1},
                        {200100, "金条", 1, 2000, 2000, no, 1, 1},
                        {200101, "金块", 2, 5000, 5000, no, 1, 1},
                        {200102, "金砖", 3, 20000, 20000, no, 1, 1},
                        {200103, "金元宝", 4, 50000, 50000, no, 1, 1},
                        {200200, "绿色女娲石", 2, 10, 600, no, no, 1},
                        {200201, "蓝色女蜗石", 3, 60, 3000, no, no, 1},
                        {200202, "紫色女娲石", 4, 200, 40000, no, no, 1},
                        {200300, "扫荡卷轴", 1, no, 100, no, no, 1},
                        {200301, "神秘刷新令", 3, no, 500, no, no, 1},
                        {200302, "斗法刷新令", 3, no, 500, no, no, 1},
                        {200303, "锁妖刷新令", 1, no, no, no, no, no},
                        {299992, "锁妖币", 1, no, no, no, no, no},
                        {299993, "英雄经验", 1, no, no, no, no, no},
                        {299994, "斗法币", 1, no, no, no, no, no},
                        {299995, "体力", 1, no, no, no, no, no},
                        {299996, "战队经验", 1, no, no, no, no, no},
                        {299997, "银币", 1, no, no, no, no, no},
                        {299998, "元宝", 1, no, no, no, no, no},
                        {299999, "魂魄", 1, no, 4000, no, no, 1},
                        {299981, "一堆元宝1", 1, no, no, no, no, no},
                        {299986, "一堆元宝6", 1, no, no, no, no, no}};
  for (const auto& c : cases) {
    const auto* r = conf::Tool::row(c.id);
    // Fatal, since the checks below dereference the row.
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(r->Name, c.name) << c.id;
    EXPECT_EQ(r->Color, c.color) << c.id;
    EXPECT_EQ(r->Effect, c.effect) << c.id;
    EXPECT_EQ(r->Gold, c.gold) << c.id;
    EXPECT_EQ(r->CanUse, c.canUse) << c.id;
    EXPECT_EQ(r->IsSell, c.isSell) << c.id;
    EXPECT_EQ(r->Show, c.show) << c.id;
  }
  // The descriptions repeat the numbers as text: 10 here, 2000 for the gold bar and 10 for the
  // green stone match their Effect values, so a change to one needs the other.
  EXPECT_EQ(conf::Tool::row(200010)->Des, "英雄使用后获得10点经验");
  EXPECT_EQ(conf::Tool::row(200100)->Des, "出售给商店后获得2000银币");
  EXPECT_EQ(conf::Tool::row(200200)->Des, "附魔时使用可获得10点附魔经验");
  EXPECT_EQ(conf::Tool::row(299999)->Des, "所有魂魄出售的价格");
  // These two lines reach rows through constants, which pins the constants to the right ids as
  // well as the table.
  EXPECT_EQ(conf::Tool::row(Constant::PieceIdInProp)->Gold, 4000);
  EXPECT_EQ(conf::Tool::row(Constant::ItemId::ShopRefrehsToken)->Name, "神秘刷新令");
  // 299991 falls in the gap between the runs ending at 299986 and starting at 299992.
  EXPECT_EQ(conf::Tool::row(299991), nullptr);
}

TEST(Tool, TimedVipCards) {
  for (int v = 1; v <= 15; ++v) {
    // The level is encoded in the id: VIP1 is 299951 and VIP15 is 299965.
    const auto* r = conf::Tool::row(299950 + v);
    ASSERT_NE(r, nullptr) << v;
    EXPECT_EQ(r->Name, "24小时-VIP" + std::to_string(v));
    EXPECT_EQ(r->Des, "获得24小时VIP" + std::to_string(v) + "效果");
    EXPECT_EQ(r->Color, 4);
    // Effect carries the VIP level and Effect1 the duration in seconds, 24 * 3600 = 86400. An
    // empty optional never equals a number, so these checks also prove the values are present.
    EXPECT_EQ(r->Effect, v);
    EXPECT_EQ(r->Effect1, 86400);
    EXPECT_EQ(r->Type, 1);
    EXPECT_FALSE(r->Show.has_value());
  }
  // The one card outside the id rule: it grants level 15 again, but for 36 * 3600 = 129600
  // seconds.
  const auto* r = conf::Tool::row(299966);
  EXPECT_EQ(r->Name, "36小时-VIP15");
  EXPECT_EQ(r->Effect, 15);
  EXPECT_EQ(r->Effect1, 129600);
}

TEST(Tool, FlagsMarkExactlyTheirKinds) {
  std::set<int> usable, sellable, hidden;
  for (const auto& [id, r] : conf::Tool::rows()) {
    // An empty optional compares unequal to 1, so props without the flag are simply left out.
    if (r.CanUse == 1) usable.insert(id);
    if (r.IsSell == 1) sellable.insert(id);
    // Tests for an absent value and not for zero: a Show of 0 would not count as hidden.
    if (!r.Show) hidden.insert(id);
  }
  // Usable and sellable are compared as complete sets, so flagging another prop fails here. Hidden
  // is checked only by membership, because it also takes in others, such as the timed VIP cards.
  EXPECT_EQ(usable, (std::set<int>{200010, 200011, 200012, 200013, 200014, 200015}));
  EXPECT_EQ(sellable, (std::set<int>{200100, 200101, 200102, 200103}));
  // Every currency and exp kind that rewards name, and both tokens, stay out of the bag.
  for (int id : {299992, 299993, 299994, 299995, 299996, 299997, 299998, 200303})
    EXPECT_TRUE(hidden.count(id)) << id;
  // The soul entry sits in the same id run as the currencies but does have a Show value.
  EXPECT_FALSE(hidden.count(299999));
}

}  // namespace
