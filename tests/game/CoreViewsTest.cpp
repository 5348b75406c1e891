// The views game/core keeps of the subsystems built on it: each singleton's view follows the
// singleton's own instance, and the factories the director uses make the hive's components.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/core/IAdBreakMeter.h"
#include "game/core/IFlowerPatch.h"
#include "game/core/IHoneyJar.h"
#include "game/core/IHud.h"
#include "game/core/IRaids.h"
#include "game/core/IRewardOffers.h"
#include "game/core/PlayerBee.h"
#include "game/enemies/EnemyController.h"
#include "game/hive/FlowerScript.h"
#include "game/hive/HoneyScript.h"
#include "game/monetised/EnergyController.h"
#include "game/monetised/RewardScript.h"
#include "game/player/PlayerMotionController.h"
#include "game/ui/UIManager.h"
#include "support/TestWorld.h"

namespace {

// A first and a second copy wake; the view names the first until the first goes.
template <class T, class View>
void ExpectTheViewIsTheFirstCopyUntilItGoes(engine::WorldLocal<View*>& view) {
    testing_support::TestWorld w;
    EXPECT_EQ(view.value(), nullptr);
    auto& first = w.Create("First").AddComponent<T>();
    auto& second = w.Create("Second").AddComponent<T>();
    EXPECT_EQ(view.value(), static_cast<View*>(&first));
    w.world.DestroyImmediate(second.gameObject());
    EXPECT_EQ(view.value(), static_cast<View*>(&first));
    w.world.DestroyImmediate(first.gameObject());
    EXPECT_EQ(view.value(), nullptr);
}

}  // namespace

TEST(CoreViews, EachSingletonsViewIsItsFirstCopyUntilThatCopyGoes) {
    {
        SCOPED_TRACE("UIManager");
        ExpectTheViewIsTheFirstCopyUntilItGoes<game::UIManager>(game::IHud::current);
    }
    {
        SCOPED_TRACE("RewardScript");
        ExpectTheViewIsTheFirstCopyUntilItGoes<game::RewardScript>(game::IRewardOffers::current);
    }
    {
        SCOPED_TRACE("EnergyController");
        ExpectTheViewIsTheFirstCopyUntilItGoes<game::EnergyController>(game::IAdBreakMeter::current);
    }
    {
        SCOPED_TRACE("EnemyController");
        ExpectTheViewIsTheFirstCopyUntilItGoes<game::EnemyController>(game::IRaids::current);
    }
    {
        SCOPED_TRACE("PlayerMotionController");
        ExpectTheViewIsTheFirstCopyUntilItGoes<game::PlayerMotionController>(game::PlayerBee::current);
    }
}

TEST(CoreViews, TheDirectorsFactoriesPutTheHiveComponentsOnItsObjects) {
    testing_support::TestWorld w;
    ASSERT_NE(game::IFlowerPatch::addTo, nullptr);
    ASSERT_NE(game::IHoneyJar::addTo, nullptr);

    engine::GameObject& patch = w.Create("Patch");
    game::IFlowerPatch& made = game::IFlowerPatch::addTo(patch);
    EXPECT_EQ(&made, static_cast<game::IFlowerPatch*>(patch.GetComponent<game::FlowerScript>()));

    for (bool loose : {false, true}) {
        SCOPED_TRACE(loose ? "loose" : "on a pile");
        engine::GameObject& jar = w.Create("Jar");
        game::IHoneyJar& madeJar = game::IHoneyJar::addTo(jar, loose);
        auto* script = jar.GetComponent<game::HoneyScript>();
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(&madeJar, static_cast<game::IHoneyJar*>(script));
        EXPECT_EQ(script->fromEnemy, loose);
        EXPECT_TRUE(script->onGround);
    }
}
