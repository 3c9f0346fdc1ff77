#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

// Sits on every scene's full-screen fade panel. All scene changes go through
// here: a request remembers its target and starts the fade-out; the target is
// loaded only when the fade-out clip reports its end (OnFadeComplete).
class GoPlay : public engine::Component {
 public:
  engine::Ref<engine::Animator> anime;
  int levelToLoad = 0;
  std::string levelToLoadtxt;

  void FadeToLevel(int levelIndex);
  void FadeToLevelTxt(std::string levelName);
  void FadeToSpecificLevel(std::string levelname);
  void FadeToTheNextLevel();
  void Play();
  void StartGame();
  void ReturnToMenu();

  // Level N lives at build index N + 1.
  void OpenLevel(int level);
  void OpenLevel1();
  void OpenLevel2();
  void OpenLevel3();
  void OpenLevel4();
  void OpenLevel5();
  void OpenLevel6();
  void OpenLevel7();
  void OpenLevel8();
  void OpenLevel9();
  void OpenLevel10();
  void OpenLevel11();
  void OpenLevel12();
  void OpenLevel13();
  void OpenLevel14();
  void OpenLevel15();
  void OpenLevel16();
  void OpenLevel17();
  void OpenLevel18();
  void OpenLevel19();
  void OpenLevel20();
  void OpenLevel21();

  void OpenLevels();
  void openSelectLevel();
  void OpenLaserShop();
  void OpenWeaponShop();
  void OpenCharacterShop();
  void OpenMainShop();
  /// The level named by "lastScene"; Level1 when it names none (a new game).
  void GoToLastPlayedLevel();
  void ReloadLevel();

  // Called by the fade-out clip's animation event, not by code.
  void OnFadeComplete();

  bool onMessage(std::string_view operation) override;

 private:
  // The last request wins, whichever kind it was.
  bool pendingByName_ = false;
};

}  // namespace game
