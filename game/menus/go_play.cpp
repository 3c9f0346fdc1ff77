/*
 * Routes scene changes through a fade-out. A request stores its target, either a build index or a
 * scene name, and sets the "FadeOut" trigger; the scene is loaded later, when OnFadeComplete
 * arrives by name through onMessage. The remaining operations are fixed targets built on
 * FadeToLevel and FadeToLevelTxt, so a second request made during a fade simply replaces the
 * first.
 */
#include "game/menus/go_play.h"

#include <string>
#include <utility>

#include "engine/core/named_operations.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"

namespace game {

namespace {

// Bounds the search in GoToLastPlayedLevel. The OpenLevel1 to OpenLevel21 operations and their
// table entries are written out by hand, so a new level needs all three extended.
constexpr int kLevelCount = 21;

}  // namespace

// Nothing is loaded here. Clearing the flag makes this index win over a scene name left from an
// earlier request.
void GoPlay::FadeToLevel(int levelIndex) {
  levelToLoad = levelIndex;
  pendingByName_ = false;
  if (anime) anime->setTrigger("FadeOut");
}

void GoPlay::FadeToLevelTxt(std::string levelName) {
  levelToLoadtxt = std::move(levelName);
  pendingByName_ = true;
  if (anime) anime->setTrigger("FadeOut");
}

void GoPlay::FadeToSpecificLevel(std::string levelname) { FadeToLevelTxt(std::move(levelname)); }

// Follows the build order from the running scene: from index 1, the menu, it leads to index 2,
// which is Level 1.
void GoPlay::FadeToTheNextLevel() { FadeToLevel(world().sceneBuildIndex() + 1); }

void GoPlay::Play() { FadeToTheNextLevel(); }

void GoPlay::StartGame() { FadeToTheNextLevel(); }

void GoPlay::ReturnToMenu() { FadeToLevel(1); }

// The level number is not checked. Levels 1 to 21 map to indices 2 to 22, just before the level
// select at 23.
void GoPlay::OpenLevel(int level) { FadeToLevel(level + 1); }
void GoPlay::OpenLevel1() { OpenLevel(1); }
void GoPlay::OpenLevel2() { OpenLevel(2); }
void GoPlay::OpenLevel3() { OpenLevel(3); }
void GoPlay::OpenLevel4() { OpenLevel(4); }
void GoPlay::OpenLevel5() { OpenLevel(5); }
void GoPlay::OpenLevel6() { OpenLevel(6); }
void GoPlay::OpenLevel7() { OpenLevel(7); }
void GoPlay::OpenLevel8() { OpenLevel(8); }
void GoPlay::OpenLevel9() { OpenLevel(9); }
void GoPlay::OpenLevel10() { OpenLevel(10); }
void GoPlay::OpenLevel11() { OpenLevel(11); }
void GoPlay::OpenLevel12() { OpenLevel(12); }
void GoPlay::OpenLevel13() { OpenLevel(13); }
void GoPlay::OpenLevel14() { OpenLevel(14); }
void GoPlay::OpenLevel15() { OpenLevel(15); }
void GoPlay::OpenLevel16() { OpenLevel(16); }
void GoPlay::OpenLevel17() { OpenLevel(17); }
void GoPlay::OpenLevel18() { OpenLevel(18); }
void GoPlay::OpenLevel19() { OpenLevel(19); }
void GoPlay::OpenLevel20() { OpenLevel(20); }
void GoPlay::OpenLevel21() { OpenLevel(21); }

void GoPlay::OpenLevels() { FadeToLevel(23); }

void GoPlay::openSelectLevel() { FadeToLevel(23); }

void GoPlay::OpenLaserShop() { FadeToLevel(24); }

void GoPlay::OpenWeaponShop() { FadeToLevel(25); }

void GoPlay::OpenCharacterShop() { FadeToLevel(26); }

// The shop indices are not consecutive: 24, 25 and 26 are followed by 28. They have to match the
// order of scenes in the build.
void GoPlay::OpenMainShop() { FadeToLevel(28); }

// A player who has started no level yet (or whose stored name is no level's)
// begins at the first one: Play never leaves the player where they are.
void GoPlay::GoToLastPlayedLevel() {
  // The match is on the whole name: "Level7" is found at level 7 and fades to index 8, while
  // "Level07" matches nothing and falls through to Level 1.
  const std::string lastScene = engine::SavedState::GetString("lastScene");
  for (int level = 1; level <= kLevelCount; ++level) {
    if (lastScene == "Level" + std::to_string(level)) {
      FadeToLevel(level + 1);
      return;
    }
  }
  OpenLevel1();
}

// Goes by the stored "lastScene", not by the scene that is running.
void GoPlay::ReloadLevel() { GoToLastPlayedLevel(); }

void GoPlay::OnFadeComplete() {
  // The flag alone decides which target is used; the other field may still hold an older request.
  if (pendingByName_)
    world().loadScene(levelToLoadtxt);
  else
    world().loadScene(levelToLoad);
}

bool GoPlay::onMessage(std::string_view operation) {
  // Animation events and buttons reach the operations by name.
  using Operation = void (GoPlay::*)();
  // Only operations without arguments fit this table, so FadeToLevel, FadeToLevelTxt and
  // OpenLevel(int) cannot be reached by name. A new button or animation event needs its own entry
  // here, spelled exactly as it is sent.
  static constexpr std::pair<std::string_view, Operation> kOperations[] = {
      {"FadeToTheNextLevel", &GoPlay::FadeToTheNextLevel},
      {"Play", &GoPlay::Play},
      {"StartGame", &GoPlay::StartGame},
      {"ReturnToMenu", &GoPlay::ReturnToMenu},
      {"OpenLevel1", &GoPlay::OpenLevel1},
      {"OpenLevel2", &GoPlay::OpenLevel2},
      {"OpenLevel3", &GoPlay::OpenLevel3},
      {"OpenLevel4", &GoPlay::OpenLevel4},
      {"OpenLevel5", &GoPlay::OpenLevel5},
      {"OpenLevel6", &GoPlay::OpenLevel6},
      {"OpenLevel7", &GoPlay::OpenLevel7},
      {"OpenLevel8", &GoPlay::OpenLevel8},
      {"OpenLevel9", &GoPlay::OpenLevel9},
      {"OpenLevel10", &GoPlay::OpenLevel10},
      {"OpenLevel11", &GoPlay::OpenLevel11},
      {"OpenLevel12", &GoPlay::OpenLevel12},
      {"OpenLevel13", &GoPlay::OpenLevel13},
      {"OpenLevel14", &GoPlay::OpenLevel14},
      {"OpenLevel15", &GoPlay::OpenLevel15},
      {"OpenLevel16", &GoPlay::OpenLevel16},
      {"OpenLevel17", &GoPlay::OpenLevel17},
      {"OpenLevel18", &GoPlay::OpenLevel18},
      {"OpenLevel19", &GoPlay::OpenLevel19},
      {"OpenLevel20", &GoPlay::OpenLevel20},
      {"OpenLevel21", &GoPlay::OpenLevel21},
      {"OpenLevels", &GoPlay::OpenLevels},
      {"openSelectLevel", &GoPlay::openSelectLevel},
      {"OpenLaserShop", &GoPlay::OpenLaserShop},
      {"OpenWeaponShop", &GoPlay::OpenWeaponShop},
      {"OpenCharacterShop", &GoPlay::OpenCharacterShop},
      {"OpenMainShop", &GoPlay::OpenMainShop},
      {"GoToLastPlayedLevel", &GoPlay::GoToLastPlayedLevel},
      {"ReloadLevel", &GoPlay::ReloadLevel},
      {"OnFadeComplete", &GoPlay::OnFadeComplete},
  };
  return engine::callNamed(*this, kOperations, operation);
}

}  // namespace game
