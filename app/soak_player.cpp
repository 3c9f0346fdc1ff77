#include "app/soak_player.h"

#include <cstdio>
#include <deque>
#include <iterator>
#include <limits>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/run/level_catalogue.h"

namespace app {

namespace {

// A finger of its own, apart from the level bot's and the mouse's.
constexpr int kFinger = 9;

// How long the player looks around a scene before it goes for something new.
// A level is played for a while so fights, deaths and wins come up; a menu
// is left soon, so a run of minutes reaches every scene.
constexpr double kMenuDwellMin = 0.5, kMenuDwellMax = 4.0;
constexpr double kLevelDwellMin = 2.0, kLevelDwellMax = 15.0;
// A well-played level ends with its won screen; a lost bot gives up then.
constexpr double kSkilledLevelLongest = 45.0;
// Part of the level visits the bot plays well.
constexpr double kSkilledVisitChance = 0.25;
// Random input while looking around, per second of game time.
constexpr double kActionsPerSecond = 4.0;
// After going for something new, a moment passes before the next try: a
// panel slides in, a fade runs.
constexpr double kExploreEverySeconds = 1.5;
// The report ends with this many of the last scene changes and presses.
constexpr std::size_t kEventsKept = 40;
// A press that changes the scene within this long led there (fades take
// half a second, the stand-in video three).
constexpr double kLeadsWithinSeconds = 4.5;

// What a random action is, by share: a tap anywhere, a key, a secondary
// click, and the rest a press on a shown button.
struct RandomMix {
  double tap, key, secondary;
};
constexpr RandomMix kLevelMix{0.55, 0.2, 0.05};
constexpr RandomMix kMenuMix{0.15, 0.2, 0.15};
// A random press goes for a button not pressed yet this often, when there is one.
constexpr double kUntriedFirstChance = 0.7;

constexpr engine::Key kKeys[] = {
    engine::Key::Space,  engine::Key::R,      engine::Key::U,      engine::Key::P,      engine::Key::Escape,
    engine::Key::Return, engine::Key::Left,   engine::Key::Right,  engine::Key::Up,     engine::Key::Down,
    engine::Key::Digit0, engine::Key::Digit1, engine::Key::Digit5, engine::Key::Digit9,
};

bool isLevel(const std::string& scene) { return game::findLevelRow(scene) != nullptr; }

}  // namespace

std::uint64_t SoakRandom::next() {
  // splitmix64: every seed, 0 included, gives a full-period stream
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::vector<ShownButton> shownButtons(engine::World& world) {
  std::vector<ShownButton> buttons;
  std::set<const engine::Object*> listed;
  engine::UiSystem& ui = engine::UiSystem::of(world);
  ui.forEachVisible([&](const engine::UiElement& element) {
    const engine::Object* object = element.object;
    if (!element.graphic->raycastTarget() || listed.count(object)) return;
    const auto* control = object->getComponent<engine::Selectable>();
    if (!control || !control->interactable() || !control->isActiveAndEnabled()) return;
    if (element.screenRect.size.x <= 0.0f || element.screenRect.size.y <= 0.0f) return;
    listed.insert(object);
    buttons.push_back({object->name(), element.screenRect.center()});
  });
  // a control under another (a panel, the fade) would not get the tap
  std::erase_if(buttons, [&](const ShownButton& button) {
    const engine::Object* hit = ui.hitTest(button.centre);
    return !hit || hit->name() != button.name;
  });
  return buttons;
}

SoakPlayer::SoakPlayer(std::uint64_t seed) : random_(seed) {}

double SoakPlayer::everySceneSeenAt(std::size_t sceneCount) const {
  if (sceneCount == 0) return 0.0;
  if (firstVisitTimes_.size() < sceneCount) return std::numeric_limits<double>::infinity();
  return firstVisitTimes_[sceneCount - 1];
}

bool SoakPlayer::neverPressed(const std::string& buttonName) { return buttonName == "ExitYesButton"; }

void SoakPlayer::beforeFrame(engine::World& world) {
  engine::Input& input = world.input();
  // last frame's tap and key come up again first, in a frame of their own
  const bool lifting = fingerDown_ || keyHeld_ || secondaryHeld_;
  if (secondaryHeld_) {
    input.releaseMouse(engine::MouseButton::Right);
    secondaryHeld_ = false;
  }
  if (fingerDown_) {
    input.touchUp(kFinger);
    fingerDown_ = false;
  }
  if (keyHeld_) {
    input.releaseKey(*keyHeld_);
    keyHeld_.reset();
  }
  if (world.sceneName() != scene_) enterScene(world);

  const double now = world.time().unscaledTime;
  if (skilled_) {
    skilled_->beforeFrame(world);
    // after the win the player moves on as it would anywhere
    if (skilled_->lastWonLevel() > 0 || now - sceneStartedAt_ > kSkilledLevelLongest)
      dwellUntil_ = now;
    else
      return;
  }
  const std::vector<ShownButton> buttons = shownButtons(world);
  for (const ShownButton& button : buttons) seen_[scene_].insert(button.name);
  if (lifting) return;
  if (now >= dwellUntil_ && now >= nextExploreAt_) {
    explore(world, buttons);
    nextExploreAt_ = now + kExploreEverySeconds;
  } else if (random_.chance(kActionsPerSecond * world.time().unscaledDeltaTime)) {
    actAtRandom(world, buttons);
  }
}

void SoakPlayer::enterScene(engine::World& world) {
  nowAtChange_ = world.time().unscaledTime;
  learnFromSceneChange(world.sceneName());
  scene_ = world.sceneName();
  if (++visits_[scene_] == 1) firstVisitTimes_.push_back(world.time().unscaledTime);
  const double now = world.time().unscaledTime;
  note(now, "enter " + scene_);
  sceneStartedAt_ = now;
  const bool level = isLevel(scene_);
  const double lo = level ? kLevelDwellMin : kMenuDwellMin, hi = level ? kLevelDwellMax : kMenuDwellMax;
  dwellUntil_ = now + lo + (hi - lo) * random_.unit();
  nextExploreAt_ = 0.0;
  skilled_.reset();
  if (level && random_.chance(kSkilledVisitChance)) {
    static constexpr BotOrder kOrders[] = {BotOrder::Any, BotOrder::BossFirst, BotOrder::EnemiesFirst};
    skilled_ = std::make_unique<LevelBot>(kOrders[random_.below(std::size(kOrders))]);
    ++skilledVisits_;
  }
}

void SoakPlayer::learnFromSceneChange(const std::string& newScene) {
  // The last press before the change led there. Presses shortly before it
  // may have been cut short by the change: they count as not tried yet.
  std::vector<Press> recent;
  for (const Press& press : pressesHere_)
    if (nowAtChange_ - press.at <= kLeadsWithinSeconds) recent.push_back(press);
  pressesHere_.clear();
  if (recent.empty()) return;
  const std::string& cause = recent.back().button;
  leadsTo_[scene_][cause] = newScene;
  for (const Press& press : recent)
    if (press.button != cause) tried_[scene_].erase(press.button);
}

void SoakPlayer::actAtRandom(engine::World& world, const std::vector<ShownButton>& buttons) {
  engine::Input& input = world.input();
  const glm::vec2 screen = glm::vec2(input.screenSize());
  // in a level a tap fires; in a menu a tap anywhere mostly lands on a
  // button already pressed, which is the aimed presses' part
  const RandomMix& mix = isLevel(scene_) ? kLevelMix : kMenuMix;
  const double roll = random_.unit();
  if (roll < mix.tap) {
    if (tap(world, glm::vec2(random_.unit(), random_.unit()) * screen)) ++taps_;
  } else if (roll < mix.tap + mix.key) {
    const engine::Key key = kKeys[random_.below(std::size(kKeys))];
    // Enter presses the focused control, which may be the one that ends the game
    const engine::Object* focused = engine::UiSystem::of(world).focus().focused();
    if (key == engine::Key::Return && focused && neverPressed(focused->name())) return;
    keyHeld_ = key;
    input.pressKey(key);
    ++keys_;
  } else if (roll < mix.tap + mix.key + mix.secondary) {
    // a secondary click where the pointer now rests: items move, tooltips show
    input.moveMouse(glm::vec2(random_.unit(), random_.unit()) * screen);
    input.pressMouse(engine::MouseButton::Right);
    secondaryHeld_ = true;
    ++secondaryClicks_;
  } else {
    std::vector<const ShownButton*> untried, allowed;
    for (const ShownButton& button : buttons) {
      if (neverPressed(button.name)) continue;
      allowed.push_back(&button);
      if (!tried_[scene_].count(button.name)) untried.push_back(&button);
    }
    const auto& from = !untried.empty() && random_.chance(kUntriedFirstChance) ? untried : allowed;
    if (!from.empty()) press(world, *from[random_.below(from.size())]);
  }
}

void SoakPlayer::explore(engine::World& world, const std::vector<ShownButton>& buttons) {
  std::vector<const ShownButton*> untried, allowed;
  for (const ShownButton& button : buttons) {
    if (neverPressed(button.name)) continue;
    allowed.push_back(&button);
    if (!tried_[scene_].count(button.name)) untried.push_back(&button);
  }
  if (allowed.empty()) {
    // nothing to press: tap around until something shows
    actAtRandom(world, buttons);
    return;
  }
  if (!untried.empty()) {
    press(world, *untried[random_.below(untried.size())]);
    return;
  }
  if (std::optional<std::string> next = wayOn(scene_)) {
    for (const ShownButton* button : allowed)
      if (button->name == *next) {
        press(world, *button);
        return;
      }
  }
  // the way on is behind a panel not open yet, or there is none known
  press(world, *allowed[random_.below(allowed.size())]);
}

std::optional<std::string> SoakPlayer::wayOn(const std::string& from) {
  // Breadth first over the scenes a known press leads to, for the scene
  // (this one excepted) with the most buttons seen but never pressed for the
  // way there: a level select full of new levels beats a level with one new
  // button a few steps nearer. Without any, the scene visited least.
  std::map<std::string, std::string> firstStep;  // scene -> first button from `from`
  std::map<std::string, int> distance;
  std::deque<std::string> queue{from};
  firstStep[from] = "";
  distance[from] = 0;
  std::optional<std::string> bestStep, leastVisitedStep;
  double bestScore = 0.0;
  int leastVisits = 0;
  while (!queue.empty()) {
    const std::string scene = queue.front();
    queue.pop_front();
    if (scene != from) {
      int untried = 0;
      const auto& tried = tried_[scene];
      for (const std::string& name : seen_[scene])
        if (!tried.count(name) && !neverPressed(name)) ++untried;
      const double score = untried / (1.0 + distance[scene]);
      if (score > bestScore) {
        bestScore = score;
        bestStep = firstStep[scene];
      }
      const int count = visits_[scene];
      if (!leastVisitedStep || count < leastVisits) {
        leastVisitedStep = firstStep[scene];
        leastVisits = count;
      }
    }
    for (const auto& [button, target] : leadsTo_[scene]) {
      if (firstStep.count(target)) continue;
      firstStep[target] = scene == from ? button : firstStep[scene];
      distance[target] = distance[scene] + 1;
      queue.push_back(target);
    }
  }
  return bestStep ? bestStep : leastVisitedStep;
}

void SoakPlayer::press(engine::World& world, const ShownButton& button) {
  if (tap(world, button.centre)) ++presses_;
}

void SoakPlayer::note(double now, const std::string& what) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f ", now);
  lastEvents_.push_back(at + what);
  if (lastEvents_.size() > kEventsKept) lastEvents_.pop_front();
}

bool SoakPlayer::tap(engine::World& world, glm::vec2 at) {
  const engine::Object* hit = engine::UiSystem::of(world).hitTest(at);
  // a random tap may land on the button that ends the game
  if (hit && neverPressed(hit->name())) return false;
  world.input().touchDown(kFinger, at);
  fingerDown_ = true;
  // a tap that lands on a control presses it, aimed or not
  const auto* control = hit ? hit->getComponent<engine::Selectable>() : nullptr;
  if (control && control->interactable() && control->isActiveAndEnabled()) {
    const double now = world.time().unscaledTime;
    note(now, "press " + hit->name());
    tried_[scene_].insert(hit->name());
    pressesHere_.push_back({hit->name(), now});
  }
  return true;
}

}  // namespace app
