// The reply decoders on well-formed replies and on damaged ones: missing and wrong-typed keys,
// lists that are not lists, numbers sent as text. Nothing may crash and nothing is invented.
#include <gtest/gtest.h>

#include "common/DataParser.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
namespace DP = DataParser;

// Replies no decoder may choke on.
const json kGarbage[] = {json(),
                         json(3),
                         json("text"),
                         json(true),
                         json::array(),
                         json::object(),
                         json::array({1, "a", nullptr, json::array()}),
                         json({{"List", 5}, {"b", "x"}})};

// A value is taken only if it is a whole number, sent either as a number or as text. Anything else
// gives no value, so a damaged field is never mistaken for 0.
TEST(WireReaders, NumbersAndTexts) {
  EXPECT_EQ(DP::toInt(json(12)), 12);
  EXPECT_EQ(DP::toInt(json("12")), 12);
  EXPECT_EQ(DP::toInt(json(" -3 ")), -3);
  // A decimal is accepted when nothing follows the point. 4.5 is refused instead of being rounded,
  // and so is its text form.
  EXPECT_EQ(DP::toInt(json(4.0)), 4);
  EXPECT_FALSE(DP::toInt(json(4.5)).has_value());
  EXPECT_FALSE(DP::toInt(json("4.5")).has_value());
  EXPECT_FALSE(DP::toInt(json("12a")).has_value());
  EXPECT_FALSE(DP::toInt(json("")).has_value());
  EXPECT_FALSE(DP::toInt(json(true)).has_value());
  EXPECT_FALSE(DP::toInt(json(nullptr)).has_value());
  // Five billion is above the largest 32-bit int, 2147483647, so toInt refuses it instead of
  // wrapping round; toInt64 can hold it.
  EXPECT_FALSE(DP::toInt(json(5000000000LL)).has_value());
  EXPECT_EQ(DP::toInt64(json(5000000000LL)), 5000000000LL);
  EXPECT_EQ(DP::toText(json(7)), "7");
  EXPECT_EQ(DP::toText(json("名")), "名");
  EXPECT_FALSE(DP::toText(json::array()).has_value());
  // Reading a field from something that is not an object gives no value and does not throw.
  EXPECT_FALSE(DP::intField(json(3), "a").has_value());
  // A number where a list is expected reads as an empty list, so loops over it simply do not run.
  EXPECT_EQ(DP::listField(json({{"a", 1}}), "a").size(), 0u);
  // A list sent as an object keyed by numbers comes back in number order.
  const json numbered = {{"10", "c"}, {"2", "b"}, {"1", "a"}};
  // As text the keys would sort 1, 10, 2 and put c second. Number order puts 10 last, which the
  // checks on entries 0 and 2 tell apart.
  auto list = DP::listOf(numbered);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(*list[0], "a");
  EXPECT_EQ(*list[2], "c");
}

// Entries arrive under one-letter keys and come back as a map keyed by the shop type in a, not by
// Id. That is why the shop with Id 11 is found under 1.
TEST(Decoders, CardShops) {
  auto shops = DP::parseCardShop(
      {{"List",
        json::array({
            {{"Id", 11}, {"a", 1}, {"b", 1}, {"c", 300}, {"d", 10000}, {"e", 90000}, {"f", 3}},
            {{"Id", 12}, {"a", "2"}, {"b", 0}, {"c", 0}, {"d", 280}, {"e", 2520}, {"f", 0}},
        })}});
  ASSERT_EQ(shops.size(), 2u);
  EXPECT_EQ(shops.at(1).Id, 11);
  EXPECT_EQ(shops.at(1).shopType, 1);
  EXPECT_EQ(shops.at(1).freeTimes, 1);
  EXPECT_EQ(shops.at(1).remainTime, 300);
  EXPECT_EQ(shops.at(1).priceOne, 10000);
  EXPECT_EQ(shops.at(1).priceTen, 90000);
  EXPECT_FALSE(shops.at(1).isFirstTenDraw);
  // The flag is derived from f: 0 gives true, and the 3 of the first shop gives false. This entry
  // also sent its type as the text "2" and is still found under the number.
  EXPECT_TRUE(shops.at(2).isFirstTenDraw);
  // Damaged: an entry without a type is dropped; missing keys stay missing.
  auto damaged =
      DP::parseCardShop({{"List", json::array({{{"Id", 1}}, 7, {{"a", 1}, {"c", "x"}}})}});
  // Of the three entries, the first has no type, the second is no record, and only the third can
  // be stored.
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_FALSE(damaged.at(1).Id.has_value());
  // The text "x" is no number, so the time stays unset and is not taken as 0.
  EXPECT_FALSE(damaged.at(1).remainTime.has_value());
  // A missing f must not read as 0, or a damaged entry would claim the first ten-draw is still
  // open.
  EXPECT_FALSE(damaged.at(1).isFirstTenDraw);
  for (const json& g : kGarbage) EXPECT_TRUE(DP::parseCardShop(g).empty());
}

// Task rows are looked up while decoding, so these tests run inside the world that ModelTest sets
// up.
class TaskDecoder : public ModelTest {};

TEST_F(TaskDecoder, CompletedFirstThenOpen) {
  // Type 2 makes the ids be looked up among the daily tasks. Two completed and three open entries
  // become one list, with indices 0 and 1 complete and 2 to 4 open.
  auto tasks = DP::parseTask(
      {{"Type", 2},
       {"Complete", json::array({{{"a", 605000}, {"d", 1}}, {{"a", 605001}, {"d", 1}}})},
       {"Doing",
        json::array(
            {{{"a", 605002}, {"d", 0}}, {{"a", "605003"}, {"d", "3/10"}}, {{"a", 999}, {"d", 5}}})}});
  EXPECT_EQ(tasks.Type, 2);
  ASSERT_EQ(tasks.TaskList.size(), 5u);
  EXPECT_TRUE(tasks.TaskList[0].isComplete);
  EXPECT_TRUE(tasks.TaskList[1].isComplete);
  EXPECT_FALSE(tasks.TaskList[2].isComplete);
  ASSERT_TRUE(tasks.TaskList[0].row.has_value());
  EXPECT_EQ(tasks.TaskList[0].row->Id, 605000);
  // The table holds RestorePro; the decoder adds the extension.
  EXPECT_EQ(tasks.TaskList[0].row->Icon, "RestorePro.png");
  EXPECT_EQ(tasks.TaskList[3].Progress, "3/10");  // the text as it came, not a number read from it
  // Progress is kept as text, so a number sent by the server is turned into its text form.
  EXPECT_EQ(tasks.TaskList[2].Progress, "0");
  EXPECT_FALSE(tasks.TaskList[4].row.has_value());  // unknown task: progress and state only
  EXPECT_EQ(tasks.TaskList[4].Progress, "5");
  // Type 1 looks in the other task table, where 600000 is found. The Complete key is left out as
  // well, which must count as no completed tasks.
  auto growth = DP::parseTask({{"Type", 1}, {"Doing", json::array({{{"a", 600000}, {"d", 0}}})}});
  ASSERT_TRUE(growth.TaskList[0].row.has_value());
  EXPECT_EQ(growth.TaskList[0].row->Icon, "RaidComplete.png");
  for (const json& g : kGarbage) EXPECT_TRUE(DP::parseTask(g).TaskList.empty());
}

TEST(Decoders, SignInCalendarAndClaim) {
  // The state and the total come from the top level, the rewards from the list in b. The letter c
  // means the state outside the list and the count inside it.
  auto cal =
      DP::parseSignIn({{"c", 0},
                       {"a", 4},
                       {"b", json::array({{{"s", 1}, {"id", 200010}, {"d", 1}, {"c", 2}, {"v", 3}},
                                          {{"s", 0}, {"id", 299998}, {"d", 2}, {"c", 20}}})}});
  EXPECT_EQ(cal.State, 0);
  EXPECT_EQ(cal.Total, 4);
  ASSERT_EQ(cal.Reward.size(), 2u);
  EXPECT_EQ(cal.Reward[0].Id, 200010);
  EXPECT_EQ(cal.Reward[0].VipLimit, 3);
  EXPECT_EQ(cal.Reward[1].Num, 20);
  // A day without v has no VIP limit, which is kept apart from a limit of 0.
  EXPECT_FALSE(cal.Reward[1].VipLimit.has_value());
  for (const json& g : kGarbage) EXPECT_TRUE(DP::parseSignIn(g).Reward.empty());

  json claim = {{"s", 2}, {"e", json::array({{{"Id", 200010}, {"c", 1}}})}, {"x", 1}};
  // The claim is changed in place and returned by reference, so the caller's own object is altered
  // and nothing is copied.
  json& same = DP::parseSignRet(claim);
  EXPECT_EQ(&same, &claim);
  // Only s and e are renamed, to State and Reward. Their values and other keys such as x are kept.
  EXPECT_EQ(claim,
            (json{{"State", 2}, {"Reward", json::array({{{"Id", 200010}, {"c", 1}}})}, {"x", 1}}));
  json partial = {{"s", 1}};
  // A key that was not sent is not added under its new name.
  EXPECT_EQ(DP::parseSignRet(partial), (json{{"State", 1}}));
  // Taken by value because the decoder writes into its argument and kGarbage is const. There is no
  // expectation: the test fails if a call throws.
  for (json g : kGarbage) DP::parseSignRet(g);
}

TEST(Decoders, MysteryShop) {
  // The two goods differ in both flags, so a swap of e and f would show.
  auto shop = DP::parseShopInfo(
      {{"Cost", 20},
       {"TimeLast", 3600},
       {"RTNum", 2},
       {"List",
        json::array(
            {{{"Id", 1}, {"a", 301010}, {"b", 1}, {"c", 1}, {"d", 500}, {"e", 1}, {"f", 0}},
             {{"Id", 2}, {"a", 200010}, {"b", 5}, {"c", 2}, {"d", 30}, {"e", 2}, {"f", 1}}})}});
  EXPECT_EQ(shop.RefreshCost, 20);
  EXPECT_EQ(shop.remainTime, 3600);
  EXPECT_EQ(shop.tokenNum, 2);
  ASSERT_EQ(shop.Goods.size(), 2u);
  EXPECT_EQ(shop.Goods[0].ItemId, 301010);
  // Only e equal to 1 means sold out; the flag is not simply set for any value other than 0.
  EXPECT_TRUE(shop.Goods[0].isSellOut);
  EXPECT_FALSE(shop.Goods[0].isNew);
  EXPECT_FALSE(shop.Goods[1].isSellOut);  // e 2 is not sold out
  EXPECT_TRUE(shop.Goods[1].isNew);
  for (const json& g : kGarbage) {
    auto s = DP::parseShopInfo(g);
    // Damaged replies give a shop with no goods and an unset cost, so a missing price cannot pass
    // for a free refresh.
    EXPECT_TRUE(s.Goods.empty());
    EXPECT_FALSE(s.RefreshCost.has_value());
  }
}

TEST(Decoders, Chat) {
  auto msgs = DP::parseChatsInfo(json::array({{{"a", 1700000000},
                                               {"b", 88},
                                               {"c", "悟空"},
                                               {"h", 101020},
                                               {"d", 30},
                                               {"e", 2},
                                               {"f", "你好"},
                                               {"t", 1}},
                                              {{"b", "89"}, {"c", 123}}}));
  // The second message is incomplete, yet it is kept: its id arrives as text, its name as a
  // number, and both are converted to the field's type.
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].dateline, 1700000000);
  EXPECT_EQ(msgs[0].UId, 88);
  EXPECT_EQ(msgs[0].Name, "悟空");
  EXPECT_EQ(msgs[0].MsgStr, "你好");
  EXPECT_EQ(msgs[1].UId, 89);
  EXPECT_EQ(msgs[1].Name, "123");
  EXPECT_FALSE(msgs[1].HeadId.has_value());
  EXPECT_FALSE(msgs[1].MsgStr.has_value());
  EXPECT_EQ(DP::parseChatsInfo(json("x")).size(), 0u);
  // Entries that are no records are dropped one by one, which here leaves nothing.
  EXPECT_EQ(DP::parseChatsInfo(json::array({1, "a", nullptr})).size(), 0u);
}

TEST(Decoders, Friends) {
  json entry = {{"a", 5}, {"c", "八戒"}, {"b", 20}, {"d", 3000}, {"e", 101130}};
  auto f = DP::parseFriendRecord(entry);
  EXPECT_EQ(f.UId, 5);
  EXPECT_EQ(f.Name, "八戒");
  EXPECT_EQ(f.Lv, 20);
  EXPECT_EQ(f.Capacity, 3000);
  EXPECT_EQ(f.HeadId, 101130);
  // HeadId falls back to 0 both when it is missing and when it cannot be read, whereas an absent
  // UId is left unset.
  EXPECT_EQ(DP::parseFriendRecord({{"a", 6}}).HeadId, 0);
  EXPECT_EQ(DP::parseFriendRecord({{"a", 6}, {"e", "bad"}}).HeadId, 0);

  // Friends and requests are read from replies of the same shape, the first from b and the second
  // from c. The sample has two entries in b and one in c, so reading the wrong list gives the
  // wrong count.
  auto list = DP::parseFriendList(
      {{"a", 50}, {"b", json::array({entry, entry})}, {"c", json::array({entry})}});
  EXPECT_EQ(list.MaxNum, 50);
  EXPECT_EQ(list.FriendLst.size(), 2u);
  auto requests = DP::parseFriendRequest(
      {{"a", 50}, {"b", json::array({entry, entry})}, {"c", json::array({entry})}});
  EXPECT_EQ(requests.RequestLst.size(), 1u);
  EXPECT_EQ(DP::parseFriendSearch(entry).Name, "八戒");
  for (const json& g : kGarbage) {
    EXPECT_TRUE(DP::parseFriendList(g).FriendLst.empty());
    EXPECT_TRUE(DP::parseFriendRequest(g).RequestLst.empty());
    // A search that finds nothing readable still returns a record, and an unset UId is how the
    // caller can tell.
    EXPECT_FALSE(DP::parseFriendSearch(g).UId.has_value());
  }
}

TEST(Decoders, Activities) {
  // The letter t has two meanings: at the top level it is the kind of activity, inside an entry of
  // kind 2 it is a time.
  json reply = json::array({
      {{"t", 1},
       {"n", "连续登录"},
       {"d",
        json::array(
            {{{"aid", 1}, {"s", 0}, {"d", 3}, {"i", json::array({{{"Id", 200010}, {"c", 1}}})}}})}},
      {{"t", 2},
       {"n", "冲级"},
       {"d",
        json::array(
            {{{"aid", 2}, {"s", 1}, {"l", 20}, {"v", 1}, {"t", 86400}, {"i", json::array()}}})}},
      {{"t", 9}, {"n", "其他"}, {"d", json::array({{{"aid", 3}}})}},
  });
  auto acts = DP::parseActivity(reply);
  ASSERT_EQ(acts.size(), 3u);
  EXPECT_FALSE(acts[0].State);
  EXPECT_EQ(acts[0].Type, 1);
  EXPECT_EQ(acts[0].Name, "连续登录");
  ASSERT_EQ(acts[0].Content.size(), 1u);
  // Each kind fills its own fields: kind 1 sets the day, kind 2 the level and the VIP values. The
  // others stay unset, as the checks on Lv and Day show.
  EXPECT_EQ(acts[0].Content[0].eid, 1);
  EXPECT_EQ(acts[0].Content[0].Day, 3);
  EXPECT_FALSE(acts[0].Content[0].Lv.has_value());
  // The reward list is handed on as the raw JSON, not decoded here.
  EXPECT_EQ(acts[0].Content[0].Reward, json::array({{{"Id", 200010}, {"c", 1}}}));
  EXPECT_EQ(acts[1].Content[0].Lv, 20);
  EXPECT_EQ(acts[1].Content[0].VIP, 1);
  EXPECT_EQ(acts[1].Content[0].VIPTime, 86400);
  EXPECT_FALSE(acts[1].Content[0].Day.has_value());
  // The activity itself stays in the list, only without content, so positions still match the
  // reply.
  EXPECT_TRUE(acts[2].Content.empty());  // unknown kind
  auto damaged = DP::parseActivity(json::array({{{"t", "1"}, {"d", "x"}}, 5, {{"n", "无类"}}}));
  // The first and third entries are kept although one has text for a list and the other has no
  // kind. Only the bare 5 is dropped.
  ASSERT_EQ(damaged.size(), 2u);  // the entry that is no record is skipped
  EXPECT_EQ(damaged[0].Type, 1);
  EXPECT_TRUE(damaged[0].Content.empty());
  EXPECT_FALSE(damaged[1].Type.has_value());
  for (const json& g : kGarbage) DP::parseActivity(g);
}

// Decoding a reward consults the player's heroes, so a player model is needed here.
class RewardDecoder : public ModelTest {};

TEST_F(RewardDecoder, DisplayEntries) {
  // Has to come before decoding: the star shown for 101020 is taken from this record.
  login(json::array({ownedHero(101020, 4, 10, 1)}));
  auto items =
      DP::parseRewardIdNum(json::array({{{"Id", 299997}, {"c", 5000}},
                                        {{"Id", 103020}, {"t", 3}, {"Star", 2}, {"Soul", 30}},
                                        {{"Id", 101020}, {"t", 2}, {"Star", 1}},
                                        {{"Id", 102020}, {"t", 2}, {"Star", 2}}}));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].Id, 299997);
  EXPECT_EQ(items[0].Num, 5000);
  // No t was sent, so the type defaults to 1.
  EXPECT_EQ(items[0].Type, 1);
  EXPECT_FALSE(items[0].Star.has_value());
  // This entry has no c; its number is taken from Soul.
  EXPECT_EQ(items[1].Num, 30);  // the souls given
  EXPECT_EQ(items[1].Type, 3);
  EXPECT_EQ(items[1].Star, 2);
  // The reply says star 1, but the player's record says 4, and the record wins.
  EXPECT_EQ(items[2].Star, 4);  // the star the player's hero has
  EXPECT_EQ(items[3].Star, 2);  // not yet in the model: as sent
  auto damaged = DP::parseRewardIdNum(
      json::array({{{"Id", "200010"}, {"Num", "x"}, {"c", "3"}}, 9, {{"t", "3"}}}));
  ASSERT_EQ(damaged.size(), 2u);  // 9 is no entry
  EXPECT_EQ(damaged[0].Id, 200010);
  // Num is present but unreadable, so the decoder goes on to c and reads the text "3" as a number.
  EXPECT_EQ(damaged[0].Num, 3);
  EXPECT_FALSE(damaged[1].Id.has_value());
  // With neither Num nor c, the count stays unset and is not assumed to be 1 or 0.
  EXPECT_FALSE(damaged[1].Num.has_value());
  EXPECT_EQ(damaged[1].Type, 3);
  for (const json& g : kGarbage) DP::parseRewardIdNum(g);
}

}  // namespace
