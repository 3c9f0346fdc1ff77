/*
 * Checks how the heart count moves between the playerHealth field, the saved store, the icons and
 * the game-over flag. Creation reads the store into the field; after that each frame writes the
 * field back, and the death check reads the store, which is why a lethal hit and its game over can
 * lie a frame apart. Owners share the static instance, and hits go to the one it points at, so the
 * loops destroy one owner before making the next.
 */
#include "game/enemies/player_health.h"

#include <optional>

#include "engine/services/saved_state.h"
#include "game/enemies/game_over_manager.h"
#include "player_health_fixture.h"

namespace {

using engine::SavedState;
using game::GameOverManager;
using game::PlayerHealth;
using player_health_test::PlayerHealthTest;

TEST_F(PlayerHealthTest, CreationTakesTheStoredHeartsOrWritesFour) {
  struct Case {
    std::optional<int> stored;
    int expected;
  };
  for (const Case& c : {Case{std::nullopt, 4}, Case{3, 3}, Case{0, 0}, Case{7, 7}, Case{-2, -2}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "no key");
    SavedState::OpenInMemory();
    if (c.stored) SavedState::SetInt("playerHealth", *c.stored);
    Player made = player();
    EXPECT_EQ(made.health->playerHealth, c.expected);
    // The fallback of -100 would show up if creation had left the key unwritten; with nothing
    // stored it has to write 4 itself. Values such as 7 and -2 pass through unclamped.
    EXPECT_EQ(SavedState::GetInt("playerHealth", -100), c.expected);
    EXPECT_EQ(PlayerHealth::instance.get(), made.health);
    world.destroyNow(made.health->object());
  }
}

// Icons light from the end of the row: 3 hides just the first, giving .XXX, and 0 or less hides
// all four. 7 is beyond the four icons and changes none of them, so the preset X.X. remains while
// the text still shows 7.
TEST_F(PlayerHealthTest, HeartsFillFromTheLastIconAndTheTextShowsTheStore) {
  struct Case {
    int stored;
    const char* pattern;
  };
  // Icons start in a mixed scene state so that "unchanged" can be told apart.
  for (const Case& c : {Case{4, "XXXX"}, Case{3, ".XXX"}, Case{2, "..XX"}, Case{1, "...X"}, Case{0, "...."},
                        Case{-1, "...."}, Case{7, "X.X."}}) {
    SCOPED_TRACE(c.stored);
    SavedState::OpenInMemory();
    SavedState::SetInt("playerHealth", c.stored);
    Player made = player();
    made.hearts[1]->setActive(false);
    made.hearts[3]->setActive(false);
    run(1);
    EXPECT_EQ(shownPattern(made.hearts), c.pattern);
    EXPECT_EQ(made.count->text(), std::to_string(c.stored));
    world.destroyNow(made.health->object());
  }
}

TEST_F(PlayerHealthTest, ShortOrEmptyIconListsAreSafe) {
  SavedState::SetInt("playerHealth", 3);
  Player made = player(false);
  run(1);
  EXPECT_EQ(made.count->text(), "3");

  engine::Object& first = world.createObject("First");
  engine::Object& second = world.createObject("Second");
  // The icon rule goes by position and not by list length: 3 hearts hide index 0 and show index 1,
  // so a list of two shows its second icon and the missing positions are skipped.
  made.health->hearts = {first.ref(), second.ref()};
  run(1);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
}

TEST_F(PlayerHealthTest, TheFieldReachesTheStoreEveryFrame) {
  Player made = player();
  run(1);
  made.health->playerHealth = 2;
  run(1);
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 2);
  EXPECT_EQ(made.count->text(), "2");
  // Someone else's write lasts only until the next frame.
  SavedState::SetInt("playerHealth", 9);
  run(1);
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 2);
}

TEST_F(PlayerHealthTest, AHitTakesHeartsShowsTheDamageAndSpawnsTheBrokenHeart) {
  Player made = player();
  run(1);
  made.health->TakeDamage(1, 3);

  // The first argument is taken from the hearts, 4 - 1 = 3, while the second is what the floating
  // text shows, -3.
  EXPECT_EQ(made.health->playerHealth, 3);
  EXPECT_EQ(shownPattern(made.hearts), ".XXX");
  EXPECT_EQ(made.floating->getComponent<engine::Text>()->text(), "-3");
  EXPECT_EQ(triggers(*made.floating, "lifePoint"), 1);
  ASSERT_EQ(made.spot->children().size(), 1u);
  engine::Object* effect = made.spot->children()[0];
  EXPECT_EQ(effect->name(), "BrokenHeart");
  EXPECT_EQ(effect->transform().position(), glm::vec3(2.5f, -1, 0));
  EXPECT_EQ(world.log().captured(), std::vector<std::string>{"(2.5, -1, 0)  Broken heart position"});
  // The store follows at the next frame.
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 4);
  run(1);
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 3);
  EXPECT_FALSE(GameOverManager::gameOver);
}

TEST_F(PlayerHealthTest, MissingDesignerPiecesAreSkipped) {
  Player made = player();
  made.health->loseLifePoint = nullptr;
  made.health->location_broken_heart = nullptr;
  made.health->VFX_BROKEN_HEART = nullptr;
  run(1);
  made.health->TakeDamage(2, 2);
  EXPECT_EQ(made.health->playerHealth, 2);
  EXPECT_TRUE(world.log().captured().empty());

  // With a place but no effect the position is still logged.
  made.health->location_broken_heart = made.spot->ref();
  made.health->TakeDamage(1, 1);
  EXPECT_TRUE(made.spot->children().empty());
  EXPECT_EQ(world.log().count("(2.5, -1, 0)  Broken heart position"), 1u);
}

TEST_F(PlayerHealthTest, ALethalHitIsCalledAtTheNextUpdate) {
  SavedState::SetInt("playerHealth", 1);
  Player made = player();
  run(1);

  // The field drops to 0 but the store still holds 1, and the death check reads the store, so this
  // hit does not end the game yet.
  made.health->TakeDamage(1, 1);
  EXPECT_EQ(made.health->playerHealth, 0);
  EXPECT_EQ(shownPattern(made.hearts), "....");
  EXPECT_FALSE(GameOverManager::gameOver);
  EXPECT_TRUE(made.health->playerIsAlive);

  // Still alive for the store: a second hit lands.
  made.health->TakeDamage(1, 1);
  EXPECT_EQ(made.health->playerHealth, -1);

  run(1);
  EXPECT_TRUE(GameOverManager::gameOver);
  EXPECT_FALSE(made.health->playerIsAlive);
  EXPECT_EQ(SavedState::GetInt("playerHealth"), -1);

  // Once the player is dead a hit has no effect at all: no new log line, and the trigger count
  // stays at the two hits that landed.
  const std::size_t lines = world.log().captured().size();
  made.health->TakeDamage(1, 1);
  EXPECT_EQ(made.health->playerHealth, -1);
  EXPECT_EQ(world.log().captured().size(), lines);
  EXPECT_EQ(triggers(*made.floating, "lifePoint"), 2);

  // Raised again in every frame while the stored hearts are gone.
  GameOverManager::gameOver = false;
  run(1);
  EXPECT_TRUE(GameOverManager::gameOver);
}

TEST_F(PlayerHealthTest, ALethalHitWithTheStoreAlreadyAtZeroEndsAtOnce) {
  Player made = player();
  run(1);
  // The store already says zero (a write from elsewhere this frame).
  SavedState::SetInt("playerHealth", 0);
  // The field goes from 4 to 3, yet the check finds 0 in the store and ends the game inside this
  // call.
  made.health->TakeDamage(1, 1);
  EXPECT_TRUE(GameOverManager::gameOver);
  EXPECT_FALSE(made.health->playerIsAlive);
}

TEST_F(PlayerHealthTest, DamageBeforeSceneStartIsIgnored) {
  Player made = player();
  // No frame has run since the build, so the owner has not started and the hit changes nothing.
  made.health->TakeDamage(1, 1);
  EXPECT_EQ(made.health->playerHealth, 4);
  EXPECT_EQ(triggers(*made.floating, "lifePoint"), 0);
}

TEST_F(PlayerHealthTest, DeadRaisesTheGameOverAndStopsTheDamage) {
  Player made = player();
  run(1);
  made.health->Dead();
  EXPECT_TRUE(GameOverManager::gameOver);
  made.health->TakeDamage(1, 1);
  EXPECT_EQ(made.health->playerHealth, 4);
}

TEST_F(PlayerHealthTest, HitsLandOnTheNewestHeartOwner) {
  Player older = player();
  run(1);
  Player newer = player(false);
  run(1);
  EXPECT_EQ(PlayerHealth::instance.get(), newer.health);

  // The call is made on the older owner but goes through instance, so the newer one drops from 4
  // to 2.
  older.health->TakeDamage(2, 2);
  EXPECT_EQ(newer.health->playerHealth, 2);
  EXPECT_EQ(older.health->playerHealth, 4);

  // Once the newest is gone the hit falls back on the one taking it.
  world.destroyNow(newer.health->object());
  older.health->TakeDamage(1, 1);
  EXPECT_EQ(older.health->playerHealth, 3);
}

}  // namespace
