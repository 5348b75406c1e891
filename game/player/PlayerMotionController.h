// The player's bee: joystick steering, turning and moving, the guiding arrow, the labels that
// follow it on screen, flower harvest and delivery at the hives, the sting of wasps, the arena
// duel with its level, the timed boost and its own upgrades.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/arena/ICollectable.h"
#include "game/arena/IFightable.h"
#include "game/core/NearGrid.h"
#include "game/core/PlayerBee.h"
#include "game/core/Progress.h"

namespace game {

class FlowerPiece;
class FlowerScript;
class LotusLeaf;

class PlayerMotionController : public PlayerBee, public IFightable, public ICollectable {
public:
    static inline engine::WorldLocal<PlayerMotionController*> instance{nullptr};
    // Highest levels the upgrade panel sells.
    static constexpr int kMaxSpeedLevel = Progress::kMaxPlayerSpeedLevel,
                         kMaxCapacityLevel = Progress::kMaxPlayerCapacityLevel,
                         kMaxPowerLevel = Progress::kMaxPlayerPowerLevel,
                         kMaxAttackLevel = Progress::kMaxPlayerAttackLevel;

    // Joystick.
    engine::Ref<engine::RectTransform> joystick;  // base, shown where a touch begins
    engine::Ref<engine::RectTransform> roll;      // knob
    engine::Vector3 rollerDirection{0, 0, 0};
    float pixelSize = 0;  // knob travel radius in pixels
    bool isMotionAvailable = false;
    int obstacleMask = 0;
    engine::Ref<engine::Rigidbody> rb;

    // Guiding arrow and its targets.
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<engine::GameObject> aim, flower, beeHive, queenBee, collectPlace;

    // Screen labels.
    engine::Ref<engine::RectTransform> maxText;  // full load
    engine::Ref<engine::RectTransform> reload;   // progress ring; child 0 is the fill image
    engine::Ref<engine::RectTransform> _levelUI;
    engine::Ref<engine::GameObject> levelUIPrefab;
    engine::Ref<engine::Transform> levelUIParent;

    // Levels and what they give.
    int speedLevel = 1, capacityLevel = 1, powerLevel = 1, attackLevel = 1;
    int speedPrice = 25, capacityPrice = 25, powerPrice = 25, attackPrice = 25;
    float playerSpeed = 0.8f;
    int capacity = 3;
    float power = 1;

    // Harvest and delivery.
    bool canCollect = true;
    int countOfCollectedFlowers = 0;
    int countToCreateEnergy = 0;
    bool nearHome = false;
    engine::Ref<engine::GameObject> closestHome;
    engine::Ref<engine::ParticleSystem> lotusChopParticle;

    // Wood and lotus leaves: the trees (each with a WoodController, its children the logs) and
    // the leaves, with the effects played as a piece comes off.
    std::vector<engine::Ref<engine::GameObject>> woods, lotusLeafs;
    engine::Ref<engine::ParticleSystem> treeChopParticle, lotusleafChopParticle;

    // Gathering and fighting flags the set-up initialises.
    bool canWood = true, canCutLotus = true;
    bool _canFight = true, canAttack = true, boost = false;
    int _level = 1;  // arena level
    engine::Ref<engine::ParticleSystem> hitParticle, flowerParticle, playerBloodParticle;
    // Boost costume, shown while a boost runs.
    engine::Ref<engine::GameObject> hatBoost, scarfBoost;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    void SetNewPrices();
    void SetArrow();
    void EnableMax();
    void SetJoystickPosition();
    void SetPlayerDirection();

    void CollectFlower();
    void FillAnimation(float time);
    void MoveHome();
    void GiveHome();
    // Hide or show the carried load and the full-load and arrow images; the count stays.
    void HideHoneys();
    void ShowHoneys();
    // Chops a log within 0.4 of a tree within 2.5, and cuts a cuttable leaf within 0.4; each
    // takes 0.5 s and runs beside the other and the flower harvest.
    void GetWood();
    void GetLotus();

    // Wasp sting: at most one a second; the wasp loses damage health, and dies at 0 or below or
    // at once during a boost.
    void AttackToEnemies(engine::GameObject& enemy, int damage);
    // Arena duel: both sides fight; after 0.6 s the one with the lower level drops out.
    void Fight(engine::Transform& target) override;
    bool CanFight() const override { return _canFight; }
    void Collect() override;
    int32_t Level() const override { return _level; }
    void ResetLevel();
    void IsActiveLevelUI(bool shown);
    void SetFlowerParticleColor(const engine::Material& material);

    // 60 seconds of doubled capacity and power and 1.3 times the speed, with the costume and the
    // HUD countdown. Overlapping boosts multiply; each is undone 60 s after its own start.
    void Boost();
    // Upgrade buttons: bought with coins, or for a rewarded ad when the coins do not cover it.
    void UpgradeSpeed();
    void UpgradeCapacity();
    void UpgradePower();
    void UpgradeAttack();

private:
    engine::Routine Sting(engine::Ref<engine::GameObject> enemy, int damage);
    engine::Routine FightRoutine(engine::Ref<engine::Transform> target);
    // An arena flower touched: the level grows and its place is free again.
    void PickArenaFlower(engine::GameObject& flower);
    // "Hit" on and "Fly" off for a strike, the other way round after it.
    void SetHit(bool hit);
    void PlayHitParticle();
    void ShowLevel();
    static engine::Routine EndBoost(engine::Ref<PlayerMotionController> player);
    engine::Routine Wait(engine::Ref<engine::GameObject> piece, engine::Ref<engine::GameObject> tree);
    engine::Routine DisableLotus(engine::Ref<LotusLeaf> leaf);
    // The upgrade pattern: pay and apply, or apply after a rewarded ad, or nothing.
    void Upgrade(int price, const std::string& key, std::function<void()> effect);
    // Stored level, prices and the panel after an upgrade's effect.
    void AfterUpgrade(const std::string& key);
    void FinishPiece(engine::Ref<FlowerPiece> piece, engine::Ref<FlowerScript> patch,
                     engine::Ref<engine::GameObject> cell);
    void SetHoneysShown(bool shown);
    // The load is full: the label, and the honey hint.
    void ShowFullLoad();
    engine::Transform* Model() const;
    engine::Transform* Cells() const;
    // Moves a screen element to the screen point of the player's position raised by height.
    void FollowOnScreen(engine::RectTransform* element, float height) const;

    // Farthest tree centre a log is chopped from, farthest leaf cut and flower piece harvested.
    static constexpr float kWoodReach = 2.5f, kLeafReach = 0.4f, kHarvestReach = 0.3f;
    // The trees, leaves and flower patches where they stand, so a frame measures only those near
    // the player; patchReach_ is the farthest patch a piece in reach can belong to.
    NearGrid woodGrid_, leafGrid_, patchGrid_;
    float patchReach_ = 0;
    std::vector<int> near_;  // scratch of the searches
};

}  // namespace game
