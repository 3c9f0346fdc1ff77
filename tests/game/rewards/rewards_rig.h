/*
 * Builds a gift or a chest with its references connected and gives the tests short ways to run
 * frames and read results. The usual order is to call a builder, adjust fields, run step() once
 * and then call the component. Components and helpers meet through object names: the builders
 * choose them, and the lookups and counts use the same ones.
 */
#pragma once

// A corner of the main menu for the gift and the chest: their buttons,
// card images and texts, a seeded world and the headless device clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/chest.h"
#include "game/rewards/gift.h"
#include "game/state/shared_run_flags.h"

namespace rewards_test {

inline constexpr float kDt = 1.0f / 60.0f;

// One state and no transitions, so a trigger cannot move the animator anywhere. Tests look just at
// how often a trigger was set.
inline engine::AnimatorDef countingAnimator() {
  engine::AnimatorDef def;
  def.state("Idle");
  return def;
}

class RewardsTest : public ::testing::Test {
 protected:
  // Flags and store are shared by the whole program, so they are renewed before each test; the
  // world is a member and is new anyway.
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.log().setCapture(true);
  }

  /// Removes every object, as leaving the scene does.
  void clearScene() { world.loadSceneNow(0); }

  /// A gift with its box (unless `withBox` is false) and every reference set.
  game::Gift& makeGift(std::vector<std::string> pictures, bool withBox = true) {
    // Open until the function returns, so the references below are set while the scope is still
    // active.
    engine::World::BuildScope scope(world);
    engine::Object& card = world.createObject("GiftCard");
    card.addComponent<engine::Animator>(countingAnimator());
    // The gift sits on the same object as the card's animator, while the box has its own. Card
    // triggers are therefore counted on "GiftCard" and the opening trigger on "GiftBox".
    auto& gift = card.addComponent<game::Gift>();
    gift.rewardImages = std::move(pictures);
    if (withBox)
      gift.anime_OpenGift =
          world.createObject("GiftBox").addComponent<engine::Animator>(countingAnimator()).refAs<engine::Animator>();
    gift.chestButton = world.createObject("GiftButton").addComponent<engine::Button>().refAs<engine::Button>();
    // A separate object for the source lets a test ask which object a sound was played from.
    auto& source = world.createObject("GiftSounds").addComponent<engine::AudioSource>();
    gift.aSource_ClickEvents = source.refAs<engine::AudioSource>();
    gift.aClip_OpenGift = "aClip_OpenGift";
    gift.aClip_ShowGiftCard = "aClip_ShowGiftCard";
    gift.aClip_CloseGiftCard = "aClip_CloseGiftCard";
    gift.reward_Img = world.createObject("RewardImg").addComponent<engine::Image>().refAs<engine::Image>();
    gift.rewardCard_Img = world.createObject("RewardCardImg").addComponent<engine::Image>().refAs<engine::Image>();
    gift.itemName_text = world.createObject("ItemName").addComponent<engine::Text>().refAs<engine::Text>();
    gift.itemAmount_text = world.createObject("ItemAmount").addComponent<engine::Text>().refAs<engine::Text>();
    return gift;
  }

  // The chest and its card are separate objects, so a test can destroy the card and keep the
  // chest. The returned reference is valid until the scene is cleared.
  game::Chest& makeChest(std::vector<std::string> pictures) {
    engine::World::BuildScope scope(world);
    engine::Object& card = world.createObject("ChestCard");
    card.addComponent<engine::Animator>(countingAnimator());
    auto& chest = world.createObject("Chest").addComponent<game::Chest>();
    chest.rewardCard = card.ref();
    chest.allEmeralds = std::move(pictures);
    chest.reward = world.createObject("ChestReward").ref();
    chest.reward->addComponent<engine::Image>();
    chest.emeraldCardReward = world.createObject("ChestCardReward").ref();
    chest.emeraldCardReward->addComponent<engine::Image>();
    chest.emeraldNameText = world.createObject("EmeraldName").addComponent<engine::Text>().refAs<engine::Text>();
    chest.amountText = world.createObject("EmeraldAmount").addComponent<engine::Text>().refAs<engine::Text>();
    return chest;
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }

  // The name must belong to an existing object, active or not, since the result is dereferenced
  // directly.
  engine::Object& object(std::string_view name) { return *world.findIncludingInactive(name); }
  // Returns a reference into the component, so a test that compares texts before and after a roll
  // has to keep a copy.
  const std::string& text(std::string_view name) { return object(name).getComponent<engine::Text>()->text(); }
  const std::string& picture(std::string_view name) { return object(name).getComponent<engine::Image>()->picture(); }
  // Counts from the creation of the animator, so an expected 1 means once in the object's whole
  // life and not once since the last check.
  int triggers(std::string_view name, std::string_view trigger) {
    return object(name).getComponent<engine::Animator>()->triggerSetCount(trigger);
  }
  engine::FakeClock& clock() { return *engine::Services::of(world).fakeClock(); }

  // Scene 0 builds nothing, so loading it leaves the world empty. The table stands before the
  // world because the world is given its address and must be destroyed first.
  engine::SceneTable emptyScenes = [] {
    engine::SceneTable table;
    table.add(0, "MainMenu", [](engine::World&) {});
    return table;
  }();
  // The fixed seed repeats the same rolls on every run, which keeps tests that wait for extreme
  // amounts stable.
  engine::World world{&emptyScenes, engine::World::Options{.seed = 7, .echoLog = false}};
};

}  // namespace rewards_test
