// The syllables names are drawn from.
#include "server/names/NameMaker.h"

#include <array>
#include <string_view>

#include "server/random/GameRandom.h"

namespace gs {

namespace {
// Joins one family name and one or two given-name characters, each picked by its own draw, into a
// name of two to four characters. Four of the family names have two characters, so entries are
// strings and not single characters.
constexpr std::array<std::string_view, 32> kFamily = {
    "李", "王", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "胡", "朱", "高", "林",
    "何", "郭", "马", "罗", "梁", "宋", "郑", "谢", "韩", "唐", "冯", "叶", "欧阳", "司马", "上官", "慕容"};
constexpr std::array<std::string_view, 48> kGiven = {
    "青", "云", "玄", "灵", "风", "雷", "霄", "月", "星", "辰", "龙", "凤", "鹤", "麟", "渊", "岳",
    "天", "羽", "剑", "尘", "逸", "寒", "冰", "炎", "墨", "离", "华", "清", "明", "若", "夜", "澜",
    "仙", "道", "真", "玉", "瑶", "紫", "宸", "轩", "昊", "晨", "曦", "岚", "川", "白", "素", "空"};

template <std::size_t N>
std::string_view pick(GameRandom& random, const std::array<std::string_view, N>& list) {
  // For 32 entries the bounds are 0 and 31, the first and last index.
  return list[static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(N) - 1))];
}
}  // namespace

std::string makeRandomName(GameRandom& random) {
  std::string name(pick(random, kFamily));
  name += pick(random, kGiven);
  // Of the values 0, 1 and 2, two add a second character, which may repeat the first.
  if (random.between(0, 2) != 0) name += pick(random, kGiven);
  return name;
}

}  // namespace gs
