// The step records with their texts, placements and follow-ups. A follow-up opens its screen
// through that screen's own entry; a screen that is not there only logs.
#include "Layer/Index/guide/GuideConfig.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "common/DelayCall.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "lib/print.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldHttp.h"

namespace GuideConfig {

namespace {

// Builds the tutorial's table of step records together with the follow-ups that lead from one step
// to the next. The talk and point helpers fill a record from a few arguments, build() lists the
// records, and Content() keeps the result for find() to search. A follow-up opens the next step,
// jumps to another screen, or opens a pre-battle screen that stays in g_kept for later steps. Step
// 25 therefore has to run before 26 to 28, which merely log their missing screen when nothing is
// kept.
constexpr const char* kTeamName = "Data_userList_Name";
constexpr int kHero = 103025, kStranger = 150441, kGuide = 1;
constexpr const char* kHeroName = "至尊宝";
constexpr const char* kStrangerName = "神秘人";
constexpr const char* kGuideName = "引路仙童";

// A counted reference: the screen object stays alive between steps until another openStage or
// reset() lets go of it.
eng::Ptr<PointsLayer> g_kept;

// Returns the action instead of running it. The table is built before its steps are shown, so the
// number is bound now and the overlay opens when the follow-up is called.
std::function<void()> next(int step) {
  return [step] { GuideLayer::new_(step); };
}

void jump(int func) { NavigationMgr::getInstance().jumpToLayer(func); }

// A new hub, optionally turned, with a step on it.
void hubWith(std::optional<double> angle, int step, std::function<void()> action = nullptr) {
  // The angle is in place before the hub is built; without one, the angle set earlier stays.
  if (angle) IndexScene::setRotationX(*angle);
  IndexScene::new_();
  GuideLayer::new_(step, std::move(action));
}

// The pre-battle screen of a stage, kept for the steps that follow; null when it cannot open.
PointsLayer* openStage(int kind, int chapter, int stage, std::optional<int> mode) {
  // A failed open also clears the kept pointer, so later steps log the lack of a screen and do not
  // act on an older one.
  g_kept = PointsLayer::new_(kind, nullptr, chapter, stage, std::nullopt, mode);
  if (!g_kept) print("tutorial: the pre-battle screen did not open");
  return g_kept.get();
}

// Puts a hero into the kept line-up unless it stands there already (a second tap takes it out).
void place(int heroId, int nextStep) {
  if (PointsLayer* p = g_kept.get()) {
    const auto& lineUp = PointsLayer::getQueue();
    if (std::find(lineUp.begin(), lineUp.end(), heroId) == lineUp.end()) p->createSortHero(heroId);
  } else {
    print("tutorial: no pre-battle screen to place a hero on");
  }
  // Runs even when no hero could be placed, so a missing screen does not stop the tutorial here.
  GuideLayer::new_(nextStep);
}

// The three heroes of checkpoint 18, one reveal after the other, then step 19.
void reveal(size_t i) {
  // Ends the chain: reveal(0), reveal(1) and reveal(2) play one hero apiece, and reveal(3) opens
  // step 19.
  if (i >= std::size(kRevealedHeroes)) {
    GuideLayer::new_(19);
    return;
  }
  // The next reveal is handed over as the animation's callback. A plain loop would start the three
  // together.
  UIHelper::playAcquireHeroAnim(kRevealedHeroes[i], [i] { reveal(i + 1); });
}

// A speech step sets the head, its side and the texts. Position and size keep the Step defaults,
// so the speech bubbles share one place.
Step talk(int head, int side, std::string name, std::string content, std::function<void()> func = nullptr) {
  Step s;
  s.WindowStatus = 1;
  s.HeadId = head;
  s.headSite = side;
  s.name = std::move(name);
  s.content = std::move(content);
  s.func = std::move(func);
  return s;
}
// The hero speaks from side 0, the stranger and the guide from side 2, so the two parties of a
// dialogue stand at opposite ends.
Step hero(std::string content, std::function<void()> func = nullptr) {
  return talk(kHero, 0, kHeroName, std::move(content), std::move(func));
}
Step stranger(std::string content, std::function<void()> func = nullptr) {
  return talk(kStranger, 2, kStrangerName, std::move(content), std::move(func));
}
Step guide(std::string content, std::function<void()> func = nullptr) {
  return talk(kGuide, 2, kGuideName, std::move(content), std::move(func));
}
// The hero's head under the team's name, used from step 16 on, after step 13 has led to the naming
// window.
Step team(std::string content, std::function<void()> func = nullptr) {
  return talk(kHero, 0, kTeamName, std::move(content), std::move(func));
}

// One row of the placement table of the pointing steps.
struct Place {
  // The rows in build() are read by position: bubble x and y, label width and height, head side,
  // finger x and y, rotation, then the tap box's x, y, width and height. An empty {} in the eighth
  // place means no rotation. In step 22 the finger is at (530, 170) and the tap box at (580, 320),
  // 300 by 250.
  double bx, by, bw, bh;
  int headSite;
  double fx, fy;
  std::optional<double> rot;
  double mx, my, mw, mh;
};
// Bit flags to be joined with |, so a new one needs the next power of two: kArrow | kFrame is 12
// and sets both the arrow status and the frame fields.
enum Extra { kNone = 0, kHidden = 1, kNoTap = 2, kArrow = 4, kFrame = 8 };
// Read by point() only under kFrame; the defaults equal those of the Step fields they are copied
// to.
struct Frame {
  double x = 100, y = 100, w = 280, h = 100;
};

// Builds a pointing step with the guide's head. The order of extra, func and frame matters to the
// rows: one that needs a frame has to give a follow-up first.
Step point(const Place& p, std::string content, int extra = kNone, std::function<void()> func = nullptr,
           Frame frame = {}) {
  Step s;
  s.WindowStatus = 4;
  s.HeadId = kGuide;
  s.bg_x = p.bx;
  s.bg_y = p.by;
  s.Label_width = p.bw;
  s.Label_height = p.bh;
  s.headSite = p.headSite;
  s.newMovie_x = p.fx;
  s.newMovie_y = p.fy;
  s.Rotation = p.rot;
  s.menu_x = p.mx;
  s.menu_y = p.my;
  s.LayerColor_width = p.mw;
  s.LayerColor_height = p.mh;
  // Each flag moves fields off their defaults; without it the record keeps the normal bubble, tap
  // box and finger.
  if (extra & kHidden) s.showHead = 2;
  if (extra & kNoTap) s.buttonStatus = 2;
  if (extra & kArrow) s.status = 2;
  if (extra & kFrame) {
    s.showKuang = 1;
    s.showKuang_x = frame.x;
    s.showKuang_y = frame.y;
    s.kuang_width = frame.w;
    s.kuang_height = frame.h;
  }
  s.content = std::move(content);
  s.func = std::move(func);
  return s;
}

// Values of headSite for the table rows, not flags and not coordinates.
constexpr int L = 0, R = 2;

// The keys are the step numbers other code asks for, so renumbering a row also means changing the
// next() calls, the checkpoints sent and Limit. The numbering has gaps, 9 and 14 among them, and
// find() gives null for those.
std::map<int, Step> build() {
  std::map<int, Step> t;
  // The scripted first battle.
  t[2] = hero("妖气冲天！这群妖魔竟敢闯入花果山，看我把它们打回原形！", next(3));
  t[3] = stranger("哼，区区凡猴也敢挡路？今日便叫你见识本座的手段。", next(4));
  // From step 4 to step 8 func stays empty, so what comes next depends on the action given to the
  // overlay when the step is opened, not on this table.
  t[4] = hero("少说废话，兄弟们，一起上！");
  {
    // Filled by hand because talk() makes window status 1 and point() makes 4, while this step
    // needs 2.
    Step s;
    s.WindowStatus = 2;
    s.content = "怒气已满！点击释放大招，给敌人致命一击！";
    t[5] = s;
  }
  t[6] = hero("好厉害的一击！这下看你还怎么嚣张。");
  t[7] = stranger("雕虫小技！尝尝本座真正的力量吧！");
  t[8] = hero("可恶……他的力量远在我们之上，先撤！");
  // The first day on the hub.
  t[10] = guide("少侠醒了？你们被神秘人打伤，是我把你们救回了这里。", next(11));
  t[11] = hero("多谢相救！那神秘人究竟是什么来头？", next(12));
  t[12] = guide("他来历不明，法力高强。想要打败他，你得先组建一支自己的队伍。", next(13));
  t[13] = hero("好！那就先给我们的队伍起个响亮的名字。", [] {
    // The hub is looked up when the follow-up runs, not when the table is built, because hubs are
    // replaced in the course of the tutorial.
    if (eng::Scene* hub = IndexScene::getScene())
      DelayCall::after(hub, 1, [] { IndexScene::HeadLayer(2); });
    else
      print("tutorial: no hub to open the naming window on");
  });
  t[15] = guide(std::string("“") + kTeamName + "”，好名字！从今天起，你们就是三界的希望。", next(16));
  t[16] = team("我们一定不负所托，早日击败神秘人！", next(17));
  t[17] = guide("光有决心还不够。这三位伙伴愿意助你一臂之力，快去见见他们吧！", [] {
    // Called before the first reveal, so checkpoint 18 does not depend on the animations being
    // watched to the end.
    SendHelper::createGuide(1, 18);
    reveal(0);
  });
  t[19] = team("有了新伙伴，我们的实力大增！", next(20));
  t[20] = guide("神秘人的爪牙正在四处作乱，去征战中打败它们，磨炼你的队伍。", next(21));
  t[21] = team("明白，我们这就出发！", next(22));
  t[22] = point({120, 250, 400, 100, L, 530, 170, {}, 580, 320, 300, 250}, "点击这里，进入征战。", kNone, [] {
    SendHelper::createGuide(1, 22);
    jump(FuncType::Raid);
  });
  t[23] = point({420, 300, 400, 100, R, 80, 380, {}, 150, 510, 110, 160}, "选择第一个关卡。", kNone, [] {
    IndexScene::setDisDrop();
    // The stage opens without a mode here and once more with mode 2 in step 25; the second screen
    // then takes the first one's place in g_kept.
    openStage(1, 1, 1, std::nullopt);
  });
  t[24] = point({150, 250, 350, 100, R, 880, -10, {}, 945, 110, 110, 110}, "点击战斗出征。", kHidden);
  t[25] = point({500, 150, 400, 100, R, 125, 290, {}, 185, 405, 100, 100}, "点击头像，让他上阵。", kNone, [] {
    openStage(1, 1, 1, 2);
    // Steps 25 to 27 place the three ids of kRevealedHeroes, though in another order. Change the
    // two together, or the tutorial places a hero it has not handed over.
    place(102030, 26);
  });
  t[26] = point({500, 150, 400, 100, R, 250, 290, {}, 310, 400, 100, 100}, "再让第二位英雄上阵。", kNone,
                [] { place(103020, 27); });
  t[27] = point({500, 150, 400, 100, R, 125, 100, {}, 185, 215, 100, 100}, "第三位英雄也上阵吧。", kNone,
                [] { place(101030, 28); });
  t[28] = point({150, 250, 350, 100, L, 920, -40, {}, 980, 80, 100, 100}, "阵容就绪，开战！", kNone, [] {
    if (PointsLayer* p = g_kept.get())
      p->createLineUp();
    else
      print("tutorial: no pre-battle screen to start the fight from");
  });
  t[29] = point({400, 250, 400, 100, L, 900, 190, {}, 970, 325, 173, 63}, "敌人已退，点击前进。", kNone,
                [] { BattleFieldHttp::goNextScene(); });
  t[35] = point({600, 250, 400, 100, R, 120, -80, -45, 100, 50, 180, 70}, "胜利！点击返回主城。", kNone, [] {
    // Set before hubWith, so the value already holds while the new hub is being built.
    IndexScene::setDisDrop(1);
    hubWith(std::nullopt, 36, [] { IndexScene::setDisDrop(); });
  });
  t[36] = point({240, 222, 602, 165, L, 820, 100, 90, 950, 60, 100, 100},
                "英雄穿上装备才能更强。\n点击英雄，去看看你的伙伴。", kNone, [] { jump(FuncType::HeroList); });
  t[37] = point({200, 120, 450, 100, L, 120, 280, {}, 175, 415, 100, 100}, "选择第一位英雄。");
  t[38] = point({100, 200, 400, 100, L, 530, 370, {}, 590, 500, 100, 100}, "点击装备栏。");
  t[39] = point({150, 250, 350, 100, L, 550, -40, {}, 570, 80, 150, 55}, "点击穿戴。", kHidden);
  t[40] = point({300, 170, 602, 165, L, 1000, 470, {}, 1060, 605, 100, 100},
                "装备穿好了！\n点击这里返回主城。", kNone, [] {
                  // 41 is the end of the segment that starts at 36 in Limit and also the step put
                  // on the new hub; the two have to move together.
                  SendHelper::createGuide(1, 41);
                  hubWith(-13, 41);
                });
  t[41] = point({100, 100, 602, 165, L, 665, 150, {}, 710, 300, 250, 200},
                "想要更多伙伴？\n去招募处碰碰运气吧。", kNone, [] { jump(FuncType::DrawCard); });
  t[42] = point({200, 100, 350, 100, L, 630, -40, {}, 700, 90, 160, 65}, "免费招募一次吧！");
  t[45] = point({230, 200, 602, 165, L, 670, -80, -45, 635, 50, 100, 100},
                "完成每日任务可以获得丰厚奖励。\n点击这里查看。", kNone, [] {
                  SendHelper::createGuide(1, 46);
                  IndexScene::setDisDrop();
                  jump(FuncType::TaskToday);
                });
  t[46] = point({170, 50, 500, 140, L, 570, 230, {}, 615, 325, 200, 150}, "神秘商店开张了！\n进去看看有什么宝贝。",
                kNone, [] { jump(FuncType::Shop); });
  t[47] = point({200, 130, 602, 165, L, 665, 150, {}, 710, 300, 200, 150},
                "商店的货物会定时刷新，\n也可以点击刷新按钮立即刷新。", kArrow | kFrame, [] {
                  // Step 48 makes the same createGuide(2, 50) call in its follow-up. Making it
                  // here as well means it does not wait for that step to be tapped.
                  GuideLayer::new_(48);
                  SendHelper::createGuide(2, 50);
                },
                {567, 52, 300, 50});
  t[48] = point({200, 130, 700, 140, L, 975, 420, {}, 1020, 550, 100, 100}, "点击关闭，返回主城。", kHidden, [] {
    SendHelper::createGuide(2, 50);
    IndexScene::new_();
  });
  t[50] = point({170, 50, 500, 140, L, 535, 150, {}, 590, 320, 275, 250}, "噩梦战场开启了！\n点击征战前往。", kNone,
                [] {
                  jump(FuncType::Raid);
                  // The jump comes first, because step 51 points at a switch on the raid screen.
                  GuideLayer::new_(51);
                });
  t[51] = point({330, 330, 400, 120, L, 625, 410, {}, 680, 540, 160, 65}, "点击切换到噩梦战场。", kNone, [] {
    jump(FuncType::HeroicRaid);
    GuideLayer::new_(52);
  });
  t[52] = point({300, 130, 500, 155, L, 100, 370, {}, 155, 505, 135, 155}, "噩梦关卡掉落珍稀的装备碎片。\n选择第一关。",
                kNone, [] {
                  // The same pattern as steps 23 and 25: no mode while the stage is introduced,
                  // then mode 2 from step 54, when the player taps to challenge.
                  openStage(3, 1, 1, std::nullopt);
                  GuideLayer::new_(53);
                });
  t[53] = point({200, 130, 600, 155, L, 100, 370, {}, 155, 505, 135, 155}, "噩梦关卡每天只能挑战有限的次数。",
                kArrow | kFrame, next(54), {625, 320, 370, 66});
  t[54] = point({330, 130, 480, 100, L, 880, -10, {}, 945, 110, 110, 110}, "点击挑战。", kNone, [] {
    SendHelper::createGuide(4, 55);
    openStage(3, 1, 1, 2);
  });
  t[56] = point({180, 170, 500, 140, L, 470, 320, {}, 535, 440, 215, 180}, "洞天福地开启了！\n点击进入。", kNone,
                [] { jump(FuncType::Treasure); });
  t[57] = point({250, 30, 500, 140, L, 535, 240, {}, 590, 350, 195, 260}, "翻牌决定今天的挑战次数。");
  t[59] = point({350, 30, 500, 100, R, 290, 180, {}, 345, 300, 295, 310}, "银币副本能获得大量银币。");
  t[60] = point({350, 30, 550, 100, L, 700, 180, {}, 780, 300, 295, 310}, "这里是经验副本，可以获得英雄经验。");
  t[61] = point({150, 200, 550, 100, L, 700, 180, {}, 780, 300, 295, 310}, "选择一个开启的副本进入。");
  t[62] = point({300, 200, 500, 140, R, 145, 180, {}, 225, 300, 215, 195}, "选择第一层。");
  t[63] = point({330, 130, 480, 100, R, 880, -10, {}, 945, 110, 110, 110}, "点击挑战。", kHidden);
  t[64] = point({80, 110, 485, 100, L, 345, 230, {}, 425, 350, 300, 320}, "竞技场开启了！\n点击进入。", kNone,
                [] { jump(FuncType::Arena); });
  t[65] = point({355, 100, 550, 110, R, 145, 60, {}, 225, 180, 155, 50}, "选择一位对手发起挑战。");
  t[66] = point({330, 130, 480, 100, R, 920, -40, {}, 980, 80, 100, 100}, "点击战斗。", kHidden);
  t[69] = point({350, 200, 590, 120, L, 145, 60, {}, 225, 180, 300, 320}, "战胜排名比你高的对手，\n就能和他交换名次。",
                kArrow, next(70));
  t[70] = point({300, 200, 600, 160, L, 145, 60, {}, 225, 180, 300, 320}, "挑战可以获得竞技币，\n用来兑换竞技商店的宝物。",
                kArrow | kFrame, next(71), {913, 458, 170, 80});
  t[71] = point({100, 200, 530, 110, L, 145, 60, {}, 225, 180, 300, 320}, "这里可以查看竞技场的排名。", kArrow | kFrame,
                next(72), {478, 458, 170, 80});
  t[72] = point({300, 120, 530, 110, L, 145, 60, {}, 225, 180, 300, 320}, "记得布置防守阵容，守住你的名次。",
                kArrow | kFrame, next(73), {935, 65, 170, 80});
  // The last of the chain 69 to 73. It opens no further step and passes 74, the end of the segment
  // that starts at 64 in Limit.
  t[73] = point({200, 200, 520, 130, L, 145, 60, {}, 225, 180, 300, 320}, "不懂的规则可以在这里查看。", kArrow | kFrame,
                [] { SendHelper::createGuide(5, 74); }, {625, 458, 170, 80});
  t[74] = point({200, 120, 450, 100, R, 120, 280, {}, 175, 415, 100, 100}, "魂魄够了，点击召唤英雄！");
  // Head and text are hidden and touches go through, so the step just points at (815, 270) while
  // the player uses the screen beneath. Steps 83 and 85 work the same way.
  t[75] = point({200, 120, 450, 100, R, 815, 270, {}, 895, 390, 100, 100}, "", kHidden | kNoTap);
  t[76] = point({240, 222, 602, 165, L, 820, 100, 90, 950, 60, 100, 100}, "英雄等级越高越强大。\n点击英雄，去提升等级。",
                kNone, [] { jump(FuncType::HeroList); });
  t[77] = point({200, 120, 450, 100, L, 120, 280, {}, 175, 415, 100, 100}, "选择第一位英雄。");
  t[78] = point({100, 200, 400, 100, L, 860, 100, {}, 920, 220, 100, 100}, "点击经验，使用经验丹。");
  t[79] = point({500, 200, 400, 100, R, 310, 375, {}, 920, 220, 100, 100}, "点击使用，获得经验。", kNoTap);
  t[80] = point({200, 120, 450, 100, L, 120, 280, {}, 175, 415, 100, 100}, "选择第一位英雄。");
  t[81] = point({100, 200, 400, 100, L, 580, -60, {}, 630, 60, 100, 100}, "点击技能，查看技能。");
  t[82] = point({240, 222, 602, 165, L, 420, 100, 90, 535, 50, 100, 100}, "完成成长任务可以获得丰厚奖励。\n点击任务查看。",
                kNone, [] { jump(FuncType::Task); });
  t[83] = point({200, 120, 450, 100, R, 815, 270, {}, 895, 390, 100, 100}, "", kHidden | kNoTap);
  t[84] = point({500, 200, 400, 100, R, 340, 370, {}, 400, 490, 100, 100}, "点击升级技能。", kNoTap);
  t[85] = point({500, 200, 400, 100, R, 0, -100, {}, 400, 490, 100, 100}, "", kHidden | kNoTap);
  // A general pointer outside the numbered sequence: no follow-up in the table leads to it, and
  // its text names no feature.
  t[0] = point({330, 130, 480, 100, R, 500, 50, {}, 565, 170, 170, 50}, "新功能开启了，点击前往！", kHidden);
  return t;
}

// Empty means not built yet, which is how reset() brings about a rebuild.
std::optional<std::map<int, Step>> g_table;

}  // namespace

// The reference is not const: a change a caller makes to a record lasts until reset().
std::map<int, Step>& Content() {
  if (!g_table) g_table = build();
  return *g_table;
}

// The pointer leads into the table itself. Adding other steps to a std::map does not move it, but
// reset() destroys the record behind it, so do not hold it across that call.
Step* find(int step) {
  auto& t = Content();
  auto it = t.find(step);
  return it == t.end() ? nullptr : &it->second;
}

// Handed out by reference, so a caller can also replace or clear the kept screen.
eng::Ptr<PointsLayer>& keptPointsLayer() { return g_kept; }

void reset() {
  g_table.reset();
  g_kept = nullptr;
}

}  // namespace GuideConfig
