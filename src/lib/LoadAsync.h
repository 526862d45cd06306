// The screen preload cache: each screen's layouts and pictures loaded ahead of time and given
// back when the screen closes, and the shared small-icon sheets in the sprite-frame cache.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class LoadAsync {
 public:
  static constexpr std::string_view JsonPath = "res/resource/";
  static constexpr std::string_view ContentPath = "res/resource/images/ui/";

  // The screen ids.
  struct FuncName {
    static constexpr int Common = 0;
    static constexpr int Index = 1;
    static constexpr int PointList = 2;
    static constexpr int Pvp = 3;
    static constexpr int pvp_rand = 4;
    static constexpr int Wonderful = 5;
    static constexpr int Login = 6;
    static constexpr int Battle = 7;
    static constexpr int TalismanSynth = 8;
    static constexpr int HeroList = 101;
    static constexpr int Package = 102;
    static constexpr int Task = 103;
    static constexpr int Piece = 104;
    static constexpr int RefineEquip = 105;
    static constexpr int DrawCard = 106;
    static constexpr int SignIn = 107;
    static constexpr int Shop = 108;
    static constexpr int SelectPoint = 1001;
    static constexpr int SelectHeroList = 1002;
    static constexpr int Raids = 1003;
    static constexpr int HeroInfo = 1004;
    static constexpr int Friend = 1005;
  };

  // One screen's preloads: layouts under JsonPath, pictures and sheets under
  // ContentPath/content_path_name/.
  struct Entry {
    std::string content_path_name;
    std::string name;
    std::vector<std::string> json;
    std::vector<std::string> content;
    std::vector<std::string> plist;
  };

  static const std::map<int, Entry>& loadImages();

  // Reads the entry's layouts into the layout cache, its pictures into the texture cache and its
  // sheets into the sprite-frame cache. An id without an entry does nothing.
  static void create(int id);
  // Gives the entry's pictures back to the texture cache; the layouts stay read.
  static void release(int id);
  // 1 loads the three pre-battle entries; any other flag gives them back.
  static void LoadingPoint(int flag);
  // The shared small-icon sheets and the hero reveal frames into the sprite-frame cache.
  static void createCache();

  // The module's first load (the login scene) fills the shared sheets once.
  static void load();

  // The paths an entry names, as the caches key them.
  static std::vector<std::string> layoutPaths(const Entry& entry);
  static std::vector<std::string> picturePaths(const Entry& entry);
  static std::vector<std::string> sheetPaths(const Entry& entry);
  // The shared sheets of createCache in their order, each with its texture.
  static const std::vector<std::pair<std::string, std::string>>& cacheSheets();
};
