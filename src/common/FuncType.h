// Function ids: the numbered features that the hub, tasks, the tutorial and item sources open
// through NavigationMgr::jumpToLayer.
#pragma once

namespace FuncType {
inline constexpr int HeroList = 1;
inline constexpr int Challenge = 2;
inline constexpr int Arena = 3;
inline constexpr int DrawCard = 4;
inline constexpr int Raid = 5;
inline constexpr int HeroicRaid = 6;
inline constexpr int Enchant = 7;
inline constexpr int MailBox = 8;
inline constexpr int Charge = 9;
inline constexpr int SignIn = 10;
inline constexpr int FourBeast = 11;
inline constexpr int RefineTalisman = 12;
inline constexpr int RobTalismanPiece = 13;
inline constexpr int Treasure = 14;
inline constexpr int Shop = 15;
inline constexpr int Activity = 16;
inline constexpr int Task = 17;
inline constexpr int TaskToday = 18;
inline constexpr int ExchangeGold = 19;
inline constexpr int Notice = 20;
inline constexpr int HeroInfo = 101;
}  // namespace FuncType
