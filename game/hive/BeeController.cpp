// Worker bee trips: patch and piece choice, flights, harvest, delivery, stun and revival.
#include "game/hive/BeeController.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/FlatDirection.h"
#include "game/core/GamePlay.h"
#include "game/core/Haptic.h"
#include "game/core/NearestChoice.h"
#include "game/core/Progress.h"
#include "game/hive/FlowerPiece.h"
#include "game/hive/FlowerScript.h"

namespace game {

using engine::Vector3;

namespace {

// Child positions in the bee's object: the holder that takes the piece being cut, the stack of
// cells that shows the load, and the stun and heal particles. Reordering the children breaks these
// numbers.
constexpr int kHolder = 4, kCells = 5, kStun = 6, kHeal = 7;

// Yaw 0 looks along z while atan2 counts from x, hence the 90 minus: a target straight along x
// gives 90 - 0 = 90, one straight along z gives 90 - 90 = 0.
float FacingAngle(Vector3 from, Vector3 to) {
    return 90.0f - std::atan2(to.z - from.z, to.x - from.x) * 57.29578f;
}

const Vector3 kNormal{BeeController::kNormalScale, BeeController::kNormalScale, BeeController::kNormalScale};

}  // namespace

void BeeController::Reflect(engine::Fields& f) {
    f("beeID", beeID);
    f("speed", speed);
    f("capacity", capacity);
    f("collectSpeed", collectSpeed);
    f("collectedFlowers", collectedFlowers);
    f("countToCreateEnergy", countToCreateEnergy);
    f("empty", empty);
    f("isAlive", isAlive);
    f("enemySelected", enemySelected);
}

void BeeController::Awake() {
    enemySelected = false;
    empty = false;
    isAlive = true;
}

void BeeController::Start() {
    speed = 0.6f + 0.1f * static_cast<float>(Progress::Get("PlayerSpeed1"));
    capacity = Progress::Get("PlayerCapacity1");
    collectSpeed = 0.6f + 0.1f * static_cast<float>(Progress::Get("PlayerPower1"));
    if (engine::Transform* model = Child(0)) anim = model->gameObject().GetComponent<engine::Animator>();
    if (engine::Transform* heal = Child(kHeal))
        healParticle = heal->gameObject().GetComponent<engine::ParticleSystem>();
    if (engine::Transform* stun = Child(kStun))
        stunParticle = stun->gameObject().GetComponent<engine::ParticleSystem>();
    FindNewFlower();
}

// Gives null when the object has fewer children, and callers then leave out that part.
engine::Transform* BeeController::Child(int index) const {
    return index < transform().childCount() ? &transform().GetChild(index) : nullptr;
}

void BeeController::TurnTo(Vector3 worldEuler, float seconds) {
    // The tween turns the local rotation; the target is given in world terms.
    engine::Quaternion target = engine::EulerToQuaternion(worldEuler);
    // The world rotation is the parent's times the local one, so multiplying by the parent's
    // inverse leaves the local part. Without a parent the two are the same.
    if (engine::Transform* parent = transform().parent()) target = glm::inverse(parent->rotation()) * target;
    engine::Tweens::LocalRotate(transform(), engine::QuaternionToEuler(target), seconds);
}

// Does work only for a stunned bee, which the player revives by coming within 0.2 units. The trips
// themselves run on tween callbacks.
void BeeController::Update() {
    if (isAlive) return;
    GamePlay* director = GamePlay::instance;
    if (director && director->player &&
        glm::distance(director->player->position(), transform().position()) < 0.2f)
        Reincarnate();
}

// Starts a trip: claims a piece and flies to it. From there each stage is started by the end of
// the one before, Harvest, FinishHarvest, then either the next piece or GoHome and Delivered,
// which comes back here. Because the chain hangs on tweens, pausing them in Die halts the trip.
void BeeController::FindNewFlower() {
    GamePlay* director = GamePlay::instance;
    if (!director) return;
    Vector3 me = transform().position();

    // The nearest available patch of the bee's world; a later one wins only when strictly nearer.
    NearestChoice<FlowerScript> nearest;
    // Each world owns four entries in a row: the bee with beeID 1 looks at patches 4 to 7. The
    // second limit covers a list that ends sooner.
    for (int i = 4 * beeID; i < 4 * beeID + 4 && i < static_cast<int>(director->flowers.size()); ++i) {
        engine::GameObject* ground = director->flowers[static_cast<size_t>(i)].get();
        if (!ground || !ground->activeInHierarchy()) continue;
        auto* script = ground->GetComponent<FlowerScript>();
        if (script && script->isAvailable)
            nearest.Offer(script, glm::distance(me, ground->transform().position()), i);
    }
    FlowerScript* patch = nearest.chosen;
    int patchIndex = nearest.index;

    FlowerPiece* piece = patch ? patch->NearestFreePiece(me) : nullptr;
    // A patch still offered but with no free piece in reach is treated as no patch, not a crash.
    if (!piece) {
        // No tween is left to carry the bee on, so this flag tells Reincarnate that it must search
        // again itself.
        empty = true;
        // An empty bee turns round to wait; a loaded one waits where it is.
        if (collectedFlowers == 0) TurnTo({30, transform().localEulerAngles().y + 180, 0}, 0.3f);
        return;
    }

    // Claimed before the flight rather than on arrival, so that the check below already counts it
    // and a patch whose last free piece this was is withdrawn at once.
    piece->occupied = true;
    bool anyFree = std::any_of(patch->children.begin(), patch->children.end(),
                               [](const engine::Ref<engine::GameObject>& child) {
                                   auto* p = child ? child->GetComponent<FlowerPiece>() : nullptr;
                                   return p && !p->occupied;
                               });
    if (!anyFree) patch->isAvailable = false;

    Vector3 target = piece->transform().position();
    TurnTo({0, FacingAngle(me, target), 0}, 0.3f);
    // The bee stops short of the piece, but the flight time below is reckoned from the whole
    // distance: a piece 1.4 units away takes 2 seconds at speed 0.7.
    Vector3 stop = target - FlatDirection(me, target) * 0.15f;
    engine::Ref<BeeController> self(this);
    engine::Ref<FlowerPiece> pieceRef(piece);
    engine::Tweens::Move(transform(), stop, glm::distance(me, target) / speed)
        .OnComplete([self, pieceRef, patchIndex] {
            if (self) self->Harvest(pieceRef, patchIndex);
        });
}

// Moves the piece into the holder and shrinks the holder, and the piece with it, to nothing. At a
// collectSpeed of 0.7 this lasts 1 / 0.7, about 1.43 seconds.
void BeeController::Harvest(engine::Ref<FlowerPiece> piece, int patchIndex) {
    engine::Transform* holder = Child(kHolder);
    if (!piece || !holder) return;
    // Must be read before the piece changes parent; FinishHarvest needs it to put the piece back
    // in its patch.
    engine::Ref<engine::Transform> home(piece->transform().parent());
    piece->transform().SetParent(holder, true);
    float seconds = 1.0f / collectSpeed;
    engine::Tweens::LocalScale(*holder, {0, 0, 0}, seconds);
    // The bee's own scale, already at its normal size, times the harvest.
    engine::Ref<BeeController> self(this);
    engine::Tweens::LocalScale(transform(), kNormal, seconds).OnComplete([self, piece, patchIndex, home] {
        if (self) self->FinishHarvest(piece, patchIndex, home);
    });
}

void BeeController::FinishHarvest(engine::Ref<FlowerPiece> piece, int patchIndex,
                                  engine::Ref<engine::Transform> home) {
    GamePlay* director = GamePlay::instance;
    if (!piece || !director) return;
    if (piece->isLotus && piece->lotusLeaf) piece->lotusLeaf->canCut = true;
    // A piece from world w is worth w + 1 jars.
    countToCreateEnergy += patchIndex / 4 + 1;

    piece->taken = true;
    engine::GameObject* ground = director->flowers[static_cast<size_t>(patchIndex)].get();
    if (auto* patch = ground ? ground->GetComponent<FlowerScript>() : nullptr) {
        bool allTaken = std::all_of(patch->children.begin(), patch->children.end(),
                                    [](const engine::Ref<engine::GameObject>& child) {
                                        auto* p = child ? child->GetComponent<FlowerPiece>() : nullptr;
                                        return p && p->taken;
                                    });
        if (allTaken) patch->WaitToReset();
    }

    engine::Transform& t = piece->transform();
    t.SetLocalScale({0, 0, 0});
    if (engine::Transform* holder = Child(kHolder)) holder->SetLocalScale({1, 1, 1});
    if (home) t.SetParent(home.get(), true);

    engine::Transform* stack = Child(kCells);
    engine::Transform* cell =
        stack && collectedFlowers < stack->childCount() ? &stack->GetChild(collectedFlowers) : nullptr;
    if (cell && cell->childCount() > 0) {
        // A many-coloured flower gives its third material's colour, a plain one its only one.
        auto* flower = piece->gameObject().GetComponent<engine::MeshRenderer>();
        auto* comb = cell->GetChild(0).gameObject().GetComponent<engine::MeshRenderer>();
        if (flower && comb) {
            auto& materials = flower->materials();
            if (materials.size() > 2)
                comb->material().SetColor("_BaseColor", materials[2].GetColor("_BaseColor"));
            else if (materials.size() == 1)
                comb->material().SetColor("_BaseColor", materials[0].GetColor("_BaseColor"));
        }
    }
    if (cell) engine::Tweens::LocalScale(*cell, {0.15f, 0.15f, 0.15f}, 0.2f).SetEase(engine::Ease::OutBack);
    engine::Ref<BeeController> self(this);
    engine::Tweens::LocalScale(transform(), kNormal, 0.2f).OnComplete([self] {
        if (!self) return;
        self->collectedFlowers += 1;
        if (self->collectedFlowers < self->capacity)
            self->FindNewFlower();
        else
            self->GoHome();
    });
}

void BeeController::GoHome() {
    if (engine::Transform* holder = Child(kHolder)) holder->SetLocalScale({1, 1, 1});
    GamePlay* director = GamePlay::instance;
    engine::Transform* homes = director ? director->homesParent.get() : nullptr;
    if (!homes || beeID >= homes->childCount()) return;
    engine::GameObject& home = homes->GetChild(beeID).gameObject();
    Vector3 me = transform().position();
    Vector3 target = home.transform().position();
    TurnTo({30, FacingAngle(me, target), 0}, 0.3f);
    Vector3 stop = target - FlatDirection(me, target) * 0.4f;
    // A bee already within 0.4 of home arrives at once rather than with a negative duration.
    float seconds = std::max(0.0f, (glm::distance(me, target) - 0.4f) / speed);
    engine::Ref<BeeController> self(this);
    engine::Ref<engine::GameObject> homeRef(home);
    engine::Tweens::Move(transform(), stop, seconds).OnComplete([self, homeRef] {
        if (self) self->Delivered(homeRef);
    });
}

void BeeController::Delivered(engine::Ref<engine::GameObject> home) {
    if (engine::Transform* stack = Child(kCells))
        for (int k = 0; k < collectedFlowers && k < stack->childCount(); ++k)
            stack->GetChild(k).SetLocalScale({0, 0, 0});
    if (GamePlay* director = GamePlay::instance; director && home)
        for (int i = 0; i < countToCreateEnergy; ++i)
            director->CreateEnergy(home->transform().position(), *home);
    countToCreateEnergy = 0;
    collectedFlowers = 0;
    FindNewFlower();
}

// Stuns the bee rather than removing it. The load and the counters stay as they are.
void BeeController::Die() {
    if (anim) {
        anim->SetBool("Stun", true);
        anim->SetBool("Fly", false);
    }
    if (stunParticle) {
        stunParticle->gameObject().SetActive(true);
        stunParticle->Play();
    }
    // Paused rather than ended, so the flight and its completion callback are still there for
    // Reincarnate to resume.
    engine::Tweens::Pause(transform());
    isAlive = false;
}

void BeeController::Reincarnate() {
    Haptic::LightImpact();
    // Lets a wasp choose this bee again; FindAim skips bees that carry this mark.
    enemySelected = false;
    if (anim) {
        anim->SetBool("Fly", true);
        anim->SetBool("Stun", false);
    }
    if (stunParticle) {
        stunParticle->gameObject().SetActive(false);
        stunParticle->Stop();
    }
    if (healParticle) healParticle->Play();
    // Picks up the interrupted stage where it stopped.
    engine::Tweens::Play(transform());
    isAlive = true;
    // A bee that was waiting without a patch has no trip to resume and must search now. For one
    // with a paused flight a new search would claim a second piece.
    if (empty) {
        empty = false;
        FindNewFlower();
    }
}

void BeeController::SetQueen(int index) { beeID = index; }

void BeeController::Wake() {
    if (!empty || !isAlive) return;
    empty = false;
    FindNewFlower();
}

void BeeController::Upgrade(float speedGain, int capacityGain, float collectSpeedGain) {
    speed += speedGain;
    capacity += capacityGain;
    collectSpeed += collectSpeedGain;
}

HIVE_COMPONENT(BeeController)

}  // namespace game
