// The screen preload cache: the table of entries and their loading and release. Everything runs
// synchronously on the engine's thread.
#include "lib/LoadAsync.h"

#include "conf/Constant.h"
#include "engine/layout/LayoutCache.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"

namespace {

using F = LoadAsync::FuncName;
using Entry = LoadAsync::Entry;

// Fields follow the order of Entry: folder, name, layouts, pictures, sheets. File and folder names
// go into the paths exactly as written, case included, so they must match the files. The sheet
// list is empty in every entry here, which makes the sheet loop in create a no-op for now. The ids
// are sparse (0 to 8, 101 to 108, 1001 to 1005), which a map holds without gaps.
std::map<int, Entry> makeEntries() {
  std::map<int, Entry> t;
  // The layout becomes res/resource/battle_show_detail_window.json, without the folder, and the
  // first picture res/resource/images/ui/common/common_bg_1.png, with it.
  t[F::Common] = {"common", "Common", {"battle_show_detail_window.json"}, {"common_bg_1.png", "texture_frame_2.png"}, {}};
  // No layouts are listed, so create loads pictures alone for this id.
  t[F::Index] = {"index", "Index", {}, {"bg1.png", "q1.png", "q2.png", "y1.png", "y2.png"}, {}};
  // The folder may have several levels: line.png becomes
  // res/resource/images/ui/battle/point/line.png.
  t[F::PointList] = {"battle/point",
                     "PointList",
                     {"point_list.json"},
                     {"point_bg1.jpg", "point_bg2.jpg", "point_bg3.jpg", "point_bg4.jpg", "point_bg5.jpg",
                      "indicators.png", "landmarks1.png", "landmarks2.png", "landmarks3.png", "line.png", "next.png",
                      "button_top1_1.png", "button_top1_h.png", "button_top2_1.png", "button_top2_h.png"},
                     {}};
  t[F::Pvp] = {"pvp", "Pvp", {"pvp.json"}, {"button_gage_dis.png", "icon_update.png"}, {}};
  // The key is spelt pvp_rand; the entry's own name is pvp_rank.
  t[F::pvp_rand] = {"pvp/rank", "pvp_rank", {"pvp_rank.json"}, {"rank_num1.png", "rank_num2.png", "rank_num3.png"}, {}};
  // bg1.png is also listed under Index, but the folder is part of the path, so the two have
  // different texture keys and releasing one screen leaves the other's picture alone.
  t[F::Wonderful] = {"wonderful",
                     "Wonderful",
                     {"wonderful.json"},
                     {"bg1.png", "bg2.png", "Button_get_exp.png", "Button_get_money.png", "fanpai0.png", "fanpai1.png",
                      "fanpai2.png", "fanpai3.png", "fanpai4.png", "flop_bg.png", "flop_bg2.png", "flop_bg3.png",
                      "flop_card.png", "flop_face_bg.png", "get_money.png", "get_exp.png", "get_money_down_bg.png",
                      "line1.png", "s_bg1.png", "top_bg.png", "boss_bg.png"},
                     {}};
  t[F::Login] = {"login",
                 "Login",
                 {"login.json", "server_list.json"},
                 {"button_go.png", "font_bg.png", "server_font_bg.png", "icon_children.png", "icon_font1.png",
                  "icon_font2.png", "icon_font3.png"},
                 {}};
  // With no pictures listed, create reads just the five layouts and release has nothing to remove.
  t[F::Battle] = {"battle",
                  "Battle",
                  {"battle_scene.json", "attack_pause.json", "attack_win.json", "attack_fail.json",
                   "attack_pvp_result.json"},
                  {},
                  {}};
  t[F::TalismanSynth] = {"Talisman", "TalismanSynth", {"TalismanSynth.json"}, {}, {}};
  t[F::HeroList] = {"HeroList",
                    "HeroList",
                    {"HeroList.json"},
                    {"equip_blank_bg.png", "equip_state_tip_bg.png", "hero_cell_bg.png"},
                    {}};
  t[F::Package] = {"Package",
                   "Package",
                   {"PackageLayer.json"},
                   {"add_btn.png", "detail_bg.png", "item_icon_bg.png", "item_info_bg.png",
                    "package_attr_desc_bg.png", "package_bg.png"},
                   {}};
  t[F::Task] = {"Task", "Task", {"Task.json"}, {"reward_receive_able.png", "task_name_bg.png"}, {}};
  t[F::Piece] = {"Piece", "Piece", {"PieceLayer.json"}, {}, {}};
  t[F::RefineEquip] = {"RefineEquip", "RefineEquip", {"RefineEquip.json"}, {}, {}};
  t[F::DrawCard] = {"DrawCard", "DrawCard", {"DrawCard.json"}, {}, {}};
  t[F::SignIn] = {"Sign",
                  "SignIn",
                  {"SignIn.json"},
                  {"green_circle.png", "reward_disbable_mask.png", "sign_reward_bg_disable.png",
                   "sign_reward_bg_double.png", "sign_reward_bg_enable.png", "sign_reward_list_bg.png",
                   "vip_tip_bg.png"},
                  {}};
  t[F::Shop] = {"Shop",
                "Shop",
                {"Shop.json"},
                {"shop_goods_bg.png", "shop_goods_btn.png", "shop_goods_btn_disable.png", "shop_status_bar.png"},
                {}};
  // This entry and the next two, SelectHeroList and Raids, are the group that LoadingPoint loads
  // and releases together.
  t[F::SelectPoint] = {"battle/selectHero",
                       "SelectPoint",
                       {"selectPoint.json"},
                       {"attack_value_bg.png", "drop_down.png", "drop_down_box.png", "hero_site.png",
                        "hero_site_star_bg.png", "hero_stint.png", "list_bg.png"},
                       {}};
  // Shares the folder "battle" with the Battle entry, which lists no pictures, so releasing this
  // one takes nothing from it.
  t[F::SelectHeroList] = {"battle", "SelectHeroList", {"selectHero_list.json"}, {"point_fight.png"}, {}};
  t[F::Raids] = {"battle/raids", "Raids", {"selectPoint_raids.json"}, {"raids.png"}, {}};
  t[F::HeroInfo] = {"HeroInfo",
                    "HeroInfo",
                    {"HeroInfo.json"},
                    {"capacity_bg.png", "heor_relation_bg_disable.png", "hero_info_bg.png", "hero_relation_bg_n.png",
                     "hero_sub_bg.png", "skill_bg.png", "skill_cell_bg.png", "skill_frame.png"},
                    {}};
  t[F::Friend] = {"Friend",
                  "Friend",
                  {"FriendList.json", "FriendRequest.json", "FriendSearch.json", "LeaveMsg.json"},
                  {},
                  {}};
  return t;
}

// Null for an id without an entry, which create and release turn into an early return. The pointer
// stays good for the rest of the run because the table is a constant static.
const Entry* entryOf(int id) {
  const auto& all = LoadAsync::loadImages();
  auto it = all.find(id);
  return it == all.end() ? nullptr : &it->second;
}

// The string_view is turned into a string first because the two cannot be joined with + directly.
// The slash after the folder is added here, so folder names in the table carry none at their end.
std::string inFolder(const Entry& e, const std::string& file) {
  return std::string(LoadAsync::ContentPath) + e.content_path_name + "/" + file;
}

// Set by the first load and not cleared again, so the shared sheets are filled once per run
// through that route.
bool g_moduleLoaded = false;

}  // namespace

// The table is built on the first call, and later calls return the same map by reference.
const std::map<int, Entry>& LoadAsync::loadImages() {
  static const std::map<int, Entry> entries = makeEntries();
  return entries;
}

std::vector<std::string> LoadAsync::layoutPaths(const Entry& entry) {
  std::vector<std::string> out;
  for (const auto& f : entry.json) out.push_back(std::string(JsonPath) + f);
  return out;
}

std::vector<std::string> LoadAsync::picturePaths(const Entry& entry) {
  std::vector<std::string> out;
  for (const auto& f : entry.content) out.push_back(inFolder(entry, f));
  return out;
}

std::vector<std::string> LoadAsync::sheetPaths(const Entry& entry) {
  std::vector<std::string> out;
  for (const auto& f : entry.plist) out.push_back(inFolder(entry, f));
  return out;
}

// Paths are built afresh from the table on each call, and no record is kept here of which ids are
// loaded.
void LoadAsync::create(int id) {
  const Entry* e = entryOf(id);
  if (!e) return;
  auto& layouts = eng::layout::LayoutCache::getInstance();
  for (const auto& path : layoutPaths(*e)) layouts.load(path);
  auto& textures = eng::TextureCache::getInstance();
  for (const auto& path : picturePaths(*e)) textures.addImage(path);
  auto& frames = eng::SpriteFrameCache::getInstance();
  for (const auto& path : sheetPaths(*e)) frames.addSpriteFramesWithFile(path);
}

// The keys come from the same picturePaths that create used, so they match what was added. Nothing
// is counted: one release asks for removal however many times create ran for the id. Sheets, like
// layouts, are left in their cache.
void LoadAsync::release(int id) {
  const Entry* e = entryOf(id);
  if (!e) return;
  auto& textures = eng::TextureCache::getInstance();
  for (const auto& path : picturePaths(*e)) textures.removeTextureForKey(path);
}

void LoadAsync::LoadingPoint(int flag) {
  for (int id : {FuncName::SelectPoint, FuncName::SelectHeroList, FuncName::Raids}) {
    // The test is for exactly 1, so 0 and 2 both release.
    if (flag == 1)
      create(id);
    else
      release(id);
  }
}

const std::vector<std::pair<std::string, std::string>>& LoadAsync::cacheSheets() {
  static const std::vector<std::pair<std::string, std::string>> sheets = [] {
    std::vector<std::pair<std::string, std::string>> s;
    for (const char* name : {"role", "equip", "prop", "skill", "task", "talisman", "vip"}) {
      // For "role" this gives res/resource/images/small/role.plist, paired with role.pvr.ccz in
      // the same folder.
      std::string stem = std::string("res/resource/images/small/") + name;
      s.emplace_back(stem + ".plist", stem + ".pvr.ccz");
    }
    return s;
  }();
  return sheets;
}

void LoadAsync::createCache() {
  auto& frames = eng::SpriteFrameCache::getInstance();
  // The texture is named explicitly here, unlike the sheets of create and the hero frames below,
  // which pass the plist alone.
  for (const auto& [plist, texture] : cacheSheets()) frames.addSpriteFramesWithFile(plist, texture);
  frames.addSpriteFramesWithFile(std::string(Constant::ACQUIRE_HERO_ANIM));
}

void LoadAsync::load() {
  if (g_moduleLoaded) return;
  // Set before the work, so a nested call would return at once. Calling createCache directly
  // bypasses this flag and adds the sheets again.
  g_moduleLoaded = true;
  createCache();
}
