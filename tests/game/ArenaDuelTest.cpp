// The player's side of the arena duel: one contact starts one duel, the lower level drops out,
// flowers raise the level, and dropping out ends the player's part.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arena/FlowerInfo.h"
#include "game/arena/ICollectable.h"
#include "game/arena/IFightable.h"
#include "game/arena/PlaceController.h"

using engine::GameObject;
using game_tests::GameWorld;

namespace {

// A rival duellist that only records the duels it is drawn into.
class Rival : public engine::Component, public game::IFightable, public game::ICollectable {
public:
    // Counts the duel and lowers its own flag, as a busy duellist would. Nothing here raises the
    // flag again, so a test that wants a second duel has to set canFight itself.
    void Fight(engine::Transform& target) override {
        fights += 1;
        lastTarget = &target;
        canFight = false;
    }
    bool CanFight() const override { return canFight; }
    void Collect() override { level += 1; }
    int32_t Level() const override { return level; }

    int level = 1;
    bool canFight = true;
    int fights = 0;
    engine::Transform* lastTarget = nullptr;
};

struct DuelArena {
    DuelArena() {
        GameObject& label = w.Create("Level", &w.hud->transform());
        label.AddComponent<engine::RectTransform>();
        GameObject& text = w.Create("Text", &label.transform());
        text.AddComponent<engine::RectTransform>();
        levelText = &text.AddComponent<engine::Text>();
        GameObject& joystick = w.Create("Joystick", &w.hud->transform());
        w.motion->joystick = &joystick.AddComponent<engine::RectTransform>();
        hit = &w.Create("Hit").AddComponent<engine::ParticleSystem>();
        blood = &w.Create("Blood").AddComponent<engine::ParticleSystem>();
        flower = &w.Create("FlowerEffect").AddComponent<engine::ParticleSystem>();
        w.motion->hitParticle = hit;
        w.motion->playerBloodParticle = blood;
        w.motion->flowerParticle = flower;
        GameObject& r = w.Create("Bot");
        rival = &r.AddComponent<Rival>();
        contact = &r.AddComponent<engine::SphereCollider>();
        w.Begin();
        w.Frames(1);
        w.motion->_levelUI = label.GetComponent<engine::RectTransform>();
        w.motion->ResetLevel();
        w.motion->IsActiveLevelUI(true);
    }
    GameObject& Label() const { return w.motion->_levelUI->gameObject(); }
    GameWorld w;
    Rival* rival;
    engine::SphereCollider* contact;
    engine::Text* levelText;
    engine::ParticleSystem *hit, *blood, *flower;
};

}  // namespace

TEST(ArenaDuel, TheLowerLevelDropsOutAndOnEqualLevelsThePlayerStays) {
    struct Case {
        int player, rival;
        bool playerStays;
    } cases[] = {{5, 5, true}, {4, 6, false}, {6, 4, true}, {1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " against " << c.rival);
        DuelArena a;
        for (int k = 1; k < c.player; ++k) a.w.motion->Collect();
        a.rival->level = c.rival;
        a.w.motion->OnTriggerStay(*a.contact);
        EXPECT_FALSE(a.w.motion->CanFight());
        EXPECT_EQ(a.rival->fights, 1);
        EXPECT_EQ(a.rival->lastTarget, &a.w.player->transform());
        a.w.Advance(0.55f);
        EXPECT_TRUE(a.w.player->activeSelf());
        EXPECT_EQ(a.w.SoundsPlayed(3), 1) << "the blow at 0.3 s";
        a.w.Advance(0.1f);
        EXPECT_EQ(a.w.player->activeSelf(), c.playerStays);
        EXPECT_EQ(a.Label().activeSelf(), c.playerStays);
        EXPECT_EQ(a.blood->isPlaying(), !c.playerStays);
        a.w.Advance(0.4f);
        EXPECT_EQ(a.w.motion->CanFight(), c.playerStays) << "ready again 1.0 s after the contact";
    }
}

TEST(ArenaDuel, TheBeeFliesFromTheStartAndStrikesWithHitWhileItsEffectPlaysAtIt) {
    DuelArena a;
    auto& animator = *a.w.player->transform().GetChild(0).gameObject().GetComponent<engine::Animator>();
    EXPECT_TRUE(animator.GetBool("Fly")) << "before its first strike";
    EXPECT_FALSE(animator.GetBool("Hit"));
    a.w.PlacePlayer({1, 0, 2});
    a.w.motion->OnTriggerStay(*a.contact);
    EXPECT_TRUE(animator.GetBool("Hit"));
    EXPECT_FALSE(animator.GetBool("Fly"));
    a.w.Advance(0.35f);
    EXPECT_FALSE(animator.GetBool("Hit"));
    EXPECT_TRUE(animator.GetBool("Fly"));
    EXPECT_TRUE(a.hit->isPlaying());
    EXPECT_EQ(a.hit->transform().position(), engine::Vector3(1, 0, 2));
}

TEST(ArenaDuel, OneContactStartsOneDuel) {
    DuelArena a;
    a.w.motion->OnTriggerStay(*a.contact);
    a.rival->canFight = true;  // the rival's own routine would clear it; here only the player's side matters
    a.w.motion->OnTriggerStay(*a.contact);
    EXPECT_EQ(a.rival->fights, 1) << "the player is fighting";
    a.w.Advance(1.05f);
    a.rival->canFight = false;
    a.w.motion->OnTriggerStay(*a.contact);
    EXPECT_EQ(a.rival->fights, 1) << "the rival is fighting";
    EXPECT_TRUE(a.w.motion->CanFight());
}

TEST(ArenaDuel, AnArenaFlowerRaisesTheLevelAndFreesItsPlace) {
    DuelArena a;
    GameObject& f = a.w.Create("ArenaFlower");
    f.tag = "Flower";
    f.AddComponent<engine::MeshRenderer>().colors = {engine::Color{1, 1, 1, 1}, engine::Color{0, 1, 0, 1},
                                                     engine::Color{1, 0, 0, 1}};
    auto& place = a.w.Create("Place").AddComponent<game::PlaceController>();
    place.Set(false);
    f.AddComponent<game::FlowerInfo>().place = &place;
    auto& collider = f.AddComponent<engine::SphereCollider>();
    a.w.motion->OnTriggerEnter(collider);
    EXPECT_EQ(a.w.motion->Level(), 2);
    EXPECT_EQ(a.levelText->text, "2");
    EXPECT_FALSE(f.activeSelf());
    EXPECT_TRUE(place.IsEmpty);
    EXPECT_EQ(a.flower->color, (engine::Color{1, 0, 0, 1})) << "the flower's third colour";
    EXPECT_TRUE(a.flower->isPlaying());
    EXPECT_EQ(a.w.SoundsPlayed(1), 1);

    a.w.motion->ResetLevel();
    EXPECT_EQ(a.w.motion->Level(), 1);
    EXPECT_EQ(a.levelText->text, "1");
    a.w.motion->IsActiveLevelUI(false);
    EXPECT_FALSE(a.Label().activeSelf());
}

TEST(ArenaDuel, DroppingOutHidesTheJoystickAndStopsTheSteering) {
    DuelArena a;
    a.w.motion->joystick->gameObject().SetActive(true);
    a.w.motion->rollerDirection = {0.6f, 0.8f, 0};
    a.w.PlacePlayer({1, 0, 2});
    a.w.player->SetActive(false);
    EXPECT_FALSE(a.w.motion->joystick->gameObject().activeSelf());
    EXPECT_EQ(a.w.motion->rollerDirection, engine::Vector3(0, 0, 0));
    EXPECT_TRUE(a.blood->isPlaying());
    EXPECT_EQ(a.blood->transform().position(), engine::Vector3(1, 0, 2));
}
