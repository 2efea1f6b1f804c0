// What the menus say: the items of each menu, the fourteen how-to-play pages
// and the back stories of the two missions.
#pragma once

#include <string>

namespace velloq {

inline constexpr int kMainMenuLast = 5;
inline constexpr int kHelpMenuLast = 15;  // 14 pages, then "Previous menu"
inline constexpr int kMissionMenuLast = 3;

// Item 1..5 of the main menu.
const std::string& mainMenuItem(int item);
// Item 1..3 of the mission choice.
const std::string& missionMenuItem(int item);
// Page 1..14 of how to play; item 15 is "Previous menu".
const std::string& helpMenuItem(int item);

// How many back-story pages a mission has (0 for no mission).
int backStoryLast(int mission);
// Page 1..backStoryLast(mission) of a mission's back story.
const std::string& backStoryPage(int mission, int page);

}  // namespace velloq
