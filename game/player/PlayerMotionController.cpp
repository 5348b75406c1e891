// The player's bee: set-up, steering, the arrow, harvest and delivery, the boost and upgrades.
#include "game/player/PlayerMotionController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaEnemiesController.h"
#include "game/arena/FlowerInfo.h"
#include "game/core/FlatDirection.h"
#include "game/core/GamePlay.h"
#include "game/core/Haptic.h"
#include "game/core/NearestChoice.h"
#include "game/core/Progress.h"
#include "game/core/PublisherSdk.h"
#include "game/core/Singleton.h"
#include "game/core/SoundController.h"
#include "game/enemies/EnemyBee.h"
#include "game/hive/FlowerPiece.h"
#include "game/hive/FlowerScript.h"
#include "game/hive/LotusLeaf.h"
#include "game/hive/WoodController.h"
#include "game/player/JoystickDisabler.h"
#include "game/ui/UIManager.h"
#include "game/world/WorldController.h"

namespace game {

using engine::Input;
using engine::PlayerPrefs;
using engine::Time;
using engine::Vector3;

namespace {

// Runs the player's bee each frame: Update opens the joystick, tries each kind of gathering,
// unloads at a home and stores the drag direction, then LateUpdate turns and moves the bee along
// it. A timed action lowers its own flag (canCollect, canWood, canCutLotus, canAttack or
// _canFight), waits on a tween or routine and raises the flag again, so the next action of that
// kind has to wait. Upgrade levels are kept in PlayerPrefs, and Start derives speed, capacity and
// power from them. Duels start from trigger contact, and a lost one hides the whole object, which
// also ends its routines.
const Vector3 kUp{0, 1, 0};

// A screen point as a vector with z = 0, so distances and directions stay on the screen plane.
Vector3 OnScreen(engine::Vector2 p) { return {p.x, p.y, 0}; }
Vector3 OnScreen(Vector3 p) { return {p.x, p.y, 0}; }

// Where the objects stand, for a grid of them; a missing one is never near.
std::vector<Vector3> PositionsOf(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    std::vector<Vector3> positions;
    positions.reserve(objects.size());
    for (auto& o : objects)
        positions.push_back(o ? o->transform().position() : Vector3(std::numeric_limits<float>::quiet_NaN()));
    return positions;
}

bool Shown(const engine::Ref<engine::RectTransform>& element) {
    return element && element->gameObject().activeSelf();
}

void Show(const engine::Ref<engine::RectTransform>& element, bool shown) {
    if (element) element->gameObject().SetActive(shown);
}

}  // namespace

void PlayerMotionController::Reflect(engine::Fields& f) {
    f("joystick", joystick);
    f("roll", roll);
    f("rollerDirection", rollerDirection);
    f("pixelSize", pixelSize);
    f("isMotionAvailable", isMotionAvailable);
    f("obstacleMask", obstacleMask);
    f("arrow", arrow);
    f("aim", aim);
    f("flower", flower);
    f("beeHive", beeHive);
    f("queenBee", queenBee);
    f("collectPlace", collectPlace);
    f("maxText", maxText);
    f("reload", reload);
    f("levelUIPrefab", levelUIPrefab);
    f("levelUIParent", levelUIParent);
    f("CurrentEnvironmentIndex", CurrentEnvironmentIndex);
    f("speedLevel", speedLevel);
    f("capacityLevel", capacityLevel);
    f("powerLevel", powerLevel);
    f("attackLevel", attackLevel);
    f("playerSpeed", playerSpeed);
    f("capacity", capacity);
    f("power", power);
    f("canCollect", canCollect);
    f("countOfCollectedFlowers", countOfCollectedFlowers);
    f("countToCreateEnergy", countToCreateEnergy);
    f("nearHome", nearHome);
    f("lotusChopParticle", lotusChopParticle);
    f("woods", woods);
    f("lotusLeafs", lotusLeafs);
    f("canWood", canWood);
    f("canCutLotus", canCutLotus);
    f("treeChopParticle", treeChopParticle);
    f("lotusleafChopParticle", lotusleafChopParticle);
    f("speedPrice", speedPrice);
    f("capacityPrice", capacityPrice);
    f("powerPrice", powerPrice);
    f("attackPrice", attackPrice);
    f("boost", boost);
    f("hatBoost", hatBoost);
    f("scarfBoost", scarfBoost);
    f("_canFight", _canFight);
    f("canAttack", canAttack);
    f("_level", _level);
    f("hitParticle", hitParticle);
    f("flowerParticle", flowerParticle);
    f("playerBloodParticle", playerBloodParticle);
}

void PlayerMotionController::Awake() {
    RegisterInstance(instance, this);
    RegisterInstance(PlayerBee::current, this);
}

void PlayerMotionController::OnDestroy() {
    UnregisterInstance(instance, this);
    UnregisterInstance(PlayerBee::current, this);
}

void PlayerMotionController::Start() {
    _canFight = true;

    speedLevel = Progress::Get("PlayerSpeed");
    capacityLevel = Progress::Get("PlayerCapacity");
    powerLevel = Progress::Get("PlayerPower");
    attackLevel = Progress::Get("PlayerAttack");
    playerSpeed = static_cast<float>(Progress::Get("PlayerSpeed")) * 0.1f + 0.7f;
    capacity = Progress::Get("PlayerCapacity") + 2;
    power = static_cast<float>(Progress::Get("PlayerPower")) * 0.2f + 0.8f;

    SetNewPrices();
    if (UIManager* ui = UIManager::instance) {
        ui->SetPlayerLevel(capacityLevel, powerLevel, speedLevel, attackLevel);
        ui->SetPlayerPrice(capacityPrice, powerPrice, speedPrice, attackPrice);
    }

    canWood = canCutLotus = true;
    boost = false;
    Time::targetFrameRate = 60;
    Input::multiTouchEnabled = false;
    countOfCollectedFlowers = 0;
    canCollect = canAttack = true;

    pixelSize = static_cast<float>(engine::Screen::height) / 2960.0f * 200.0f;

    SetHit(false);  // flying from the start, not only after the first strike

    rb = gameObject().GetComponent<engine::Rigidbody>();
    if (levelUIPrefab) {
        engine::GameObject& label = gameObject().world().Instantiate(*levelUIPrefab, levelUIParent.get());
        _levelUI = label.GetComponent<engine::RectTransform>();
        label.SetActive(false);
    }
}

// The price starts at 25 and doubles with each level: 25 at level 1, 50 at level 2, 200 at level
// 4. It depends on the level alone, so this must be called after any level changes.
void PlayerMotionController::SetNewPrices() {
    auto price = [](int level) {
        return 25 * static_cast<int>(std::pow(2.0f, static_cast<float>(level - 1)));
    };
    speedPrice = price(speedLevel);
    capacityPrice = price(capacityLevel);
    powerPrice = price(powerLevel);
    attackPrice = price(attackLevel);
}

void PlayerMotionController::Update() {
    // Only the steps below move the character, never physics pushes.
    if (engine::Rigidbody* body = rb.get()) {
        Vector3 v = body->velocity;
        // The test is on the squared speed, so anything under 0.00001 units per second counts as
        // still and is not written.
        if (glm::dot(v, v) >= 1e-10f) body->velocity = {0, 0, 0};
    }
    // An open panel stops joystick input, gathering and delivery. SetPlayerDirection runs from
    // LateUpdate and is not covered by this return, so it tests the panel itself.
    if (UIManager::panelActive) return;

    FollowOnScreen(_levelUI.get(), 0.6f);

    // The release is handled under the same gate as the press. That works because JoystickDisabler
    // lowers its flag only in LateUpdate, after this code has hidden the joystick.
    if (JoystickDisabler::IsJoystickActive && joystick) {
        if (Input::GetMouseButtonDown(0)) {
            joystick->gameObject().SetActive(true);
            // The base jumps to the press point, so the drag is measured from where the finger
            // landed.
            joystick->SetScreenPosition({Input::mousePosition().x, Input::mousePosition().y});
            isMotionAvailable = true;
        }
        if (Input::GetMouseButtonUp(0)) {
            joystick->gameObject().SetActive(false);
            isMotionAvailable = false;
        }
    }

    GetWood();
    GetLotus();
    SetArrow();
    CollectFlower();
    // Sets closestHome and nearHome, which GiveHome reads, so it must run before it.
    MoveHome();
    GiveHome();

    EnableMax();
    // Stores rollerDirection for SetPlayerDirection, which turns it into a heading later in the
    // same frame.
    SetJoystickPosition();
}

void PlayerMotionController::LateUpdate() { SetPlayerDirection(); }

void PlayerMotionController::FollowOnScreen(engine::RectTransform* element, float height) const {
    engine::Camera* camera = engine::Camera::main();
    if (!element || !camera) return;
    Vector3 p = camera->WorldToScreenPoint(transform().position() + kUp * height);
    element->SetScreenPosition({p.x, p.y});
}

void PlayerMotionController::EnableMax() {
    FollowOnScreen(reload.get(), 0.4f);
    FollowOnScreen(maxText.get(), 0.4f);
}

void PlayerMotionController::SetJoystickPosition() {
    if (!Input::GetMouseButton(0) || !joystick) return;
    Vector3 touch = OnScreen(Input::mousePosition());
    Vector3 base = OnScreen(joystick->ScreenPosition());
    Vector3 toTouch = touch - base;
    float length = glm::length(toTouch);
    // A touch right on the base has no direction; dividing by its zero length would put NaN into
    // the heading.
    rollerDirection = length > 0.00001f ? toTouch / length : Vector3(0, 0, 0);
    if (!roll) return;
    // The knob follows the finger up to pixelSize and then stays on that circle. With pixelSize
    // 200, a touch 120 pixels to the right puts the goal under the finger, and one 350 pixels to
    // the right puts it 200 pixels from the base.
    Vector3 goal = length > pixelSize ? base + rollerDirection * pixelSize : touch;
    Vector3 knob = OnScreen(roll->ScreenPosition());
    // The knob glides instead of jumping, covering about a sixth of the remaining gap per frame at
    // 60 frames a second. The clamp keeps a long frame from overshooting.
    float t = std::clamp(Time::deltaTime * 10.0f, 0.0f, 1.0f);
    Vector3 moved = knob + (goal - knob) * t;
    roll->SetScreenPosition({moved.x, moved.y});
}

void PlayerMotionController::SetPlayerDirection() {
    if (!isMotionAvailable || !joystick) return;
    Vector3 touch = OnScreen(Input::mousePosition());
    Vector3 base = OnScreen(joystick->ScreenPosition());
    Vector3 toTouch = touch - base;
    // A finger resting on the base keeps the present heading, since a zero direction would
    // otherwise be read as an angle. A hidden joystick stops both turning and moving.
    if (glm::dot(toTouch, toTouch) < 1e-10f || !joystick->gameObject().activeSelf()) return;

    // Touch straight up on screen faces world +z, touch to the right faces world +x.
    float heading = 90.0f - std::atan2(rollerDirection.y, rollerDirection.x) * engine::Rad2Deg;
    engine::Quaternion target = engine::EulerToQuaternion({0, heading, 0});
    float t = std::clamp(Time::deltaTime * 10.0f, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), target, t));

    Vector3 forward = glm::normalize(transform().forward());
    // Tested after the turn, so a bee held up by an obstacle can still rotate and steer away from
    // it. Only the step forward is dropped.
    if (engine::Physics::Raycast(transform().position(), forward, 0.15f, obstacleMask) ||
        UIManager::panelActive)
        return;
    // Speed grows with the drag up to a cap: 45 pixels give 3, and 90 pixels or more give 6. At
    // playerSpeed 0.8 a full drag yields 4.8, which the 0.2 factor below turns into 0.96 units per
    // second.
    float speed = std::min(glm::length(toTouch) / 15.0f, 6.0f) * playerSpeed;
    transform().Translate(Vector3(0, 0, 1) * (speed * Time::deltaTime * 0.2f));
}

void PlayerMotionController::SetArrow() {
    if (UIManager::beeAmount > 0) return;
    if (Progress::Get("Start1") == 0) {
        aim = flower;
        Show(arrow, true);
    } else if (Progress::Get("Start1") == 1 && Progress::Get("Start2") == 1) {
        // Once aimed at the queen, the aim stays there.
        if (aim != queenBee) {
            if (UIManager::moneyAmount >= 5)
                aim = queenBee;
            else
                aim = Shown(maxText) ? beeHive : flower;
        }
    }
    if (Progress::Get("CollectedMoneys") >= 5 && Progress::Get("MoneyCollected") == 0) {
        aim = collectPlace;
        Show(arrow, true);
    }
    if (!aim || !arrow) return;

    Vector3 me = transform().position();
    Vector3 target = aim->transform().position();
    float d = FlatDistance(me, target);
    if (d < 0.8f) Show(arrow, false);
    if (d > 0.8f) Show(arrow, true);

    Vector3 direction = FlatDirection(me, target);
    if (engine::Camera* camera = engine::Camera::main()) {
        Vector3 p = camera->WorldToScreenPoint(me + direction * 0.4f);
        arrow->SetScreenPosition({p.x, p.y});
    }
    float theta = std::atan2(direction.z, direction.x) * engine::Rad2Deg;
    arrow->transform().SetLocalEulerAngles({0, 0, theta - 90.0f});
}

void PlayerMotionController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Flower")) PickArenaFlower(other.gameObject());
    if (!other.gameObject().CompareTag("Environment")) return;
    // The world group the collider belongs to is its great-grandparent.
    engine::Transform* t = &other.transform();
    // Stops early at the top of a shallow hierarchy; the index then keeps its former value.
    for (int up = 0; up < 3 && t; ++up) t = t->parent();
    if (t) CurrentEnvironmentIndex = t->GetSiblingIndex();
}

// ---- Harvest and delivery ----

engine::Transform* PlayerMotionController::Model() const {
    return transform().childCount() > 0 ? &transform().GetChild(0) : nullptr;
}

// The carried load is shown by the children of the model's third child, one per flower. Both the
// model and this holder are found by position, so reordering the prefab's children would redirect
// the callers. With too few children the result is null, and callers skip the visuals while the
// counts still run.
engine::Transform* PlayerMotionController::Cells() const {
    engine::Transform* model = Model();
    return model && model->childCount() > 2 ? &model->GetChild(2) : nullptr;
}

void PlayerMotionController::CollectFlower() {
    if (!canCollect) return;
    GamePlay* director = GamePlay::instance;
    if (!director) return;
    Vector3 me = transform().position();

    // Nearest open patch; a later one wins only when strictly nearer. Only a patch with a free
    // piece within reach is harvested, and such a patch lies within reach plus its pieces' spread:
    // when the nearest open patch does, so does every patch as near, so only those are measured.
    if (patchGrid_.size() != director->flowers.size()) {
        float spread = 0;
        for (auto& ground : director->flowers)
            if (auto* script = ground ? ground->GetComponent<FlowerScript>() : nullptr)
                spread = std::max(spread, script->PieceSpread());
        patchGrid_.Build(PositionsOf(director->flowers), kHarvestReach);
        patchReach_ = kHarvestReach + spread + NearGrid::kSlack;
    }
    near_.clear();
    patchGrid_.Near(me, patchReach_, near_);
    NearestChoice<FlowerScript> nearest;
    for (int i : near_) {
        auto& ground = director->flowers[static_cast<size_t>(i)];
        if (!ground || !ground->activeInHierarchy()) continue;
        auto* script = ground->GetComponent<FlowerScript>();
        if (script && script->isAvailable)
            nearest.Offer(script, glm::distance(me, ground->transform().position()));
    }
    FlowerScript* patch = nearest.chosen;
    if (!patch || !patch->gameObject().activeInHierarchy()) return;

    float best = 0;
    FlowerPiece* piece = patch->NearestFreePieceWithin(me, kHarvestReach, &best);
    if (!piece || best >= kHarvestReach || countOfCollectedFlowers >= capacity) return;

    countOfCollectedFlowers += 1;
    // A piece from world w is worth w + 1 jars.
    countToCreateEnergy += patch->transform().GetSiblingIndex() / 4 + 1;

    engine::Ref<engine::GameObject> cell;
    engine::Transform* cells = Cells();
    if (cells && countOfCollectedFlowers - 1 < cells->childCount()) {
        engine::Transform& c = cells->GetChild(countOfCollectedFlowers - 1);
        c.gameObject().SetActive(true);
        c.SetLocalScale({0, 0, 0});
        cell = c.gameObject();
    }

    float seconds = 0.8f / power;
    FillAnimation(seconds);
    engine::Ref<FlowerPiece> pieceRef(piece);
    engine::Ref<FlowerScript> patchRef(patch);
    engine::Ref<PlayerMotionController> self(this);
    // The harvest timer: a scale tween of the patch to its own scale.
    engine::Tweens::LocalScale(patch->transform(), patch->transform().localScale, seconds)
        .OnComplete([self, pieceRef, patchRef, cell] {
            if (self) self->FinishPiece(pieceRef, patchRef, cell);
        });

    piece->occupied = true;
    bool anyFree = false;
    for (auto& child : patch->children)
        if (auto* p = child ? child->GetComponent<FlowerPiece>() : nullptr; p && !p->occupied) anyFree = true;
    if (!anyFree) patch->isAvailable = false;
    canCollect = false;
}

void PlayerMotionController::FinishPiece(engine::Ref<FlowerPiece> piece, engine::Ref<FlowerScript> patch,
                                         engine::Ref<engine::GameObject> cell) {
    SoundController::Play(Sound::Pickup);
    if (!piece) {
        canCollect = true;
        return;
    }
    if (piece->isLotus) {
        if (lotusChopParticle) {
            lotusChopParticle->transform().SetPosition(transform().position());
            lotusChopParticle->Play();
        }
        if (piece->lotusLeaf) piece->lotusLeaf->canCut = true;
    }
    if (countOfCollectedFlowers >= capacity) ShowFullLoad();
    piece->transform().SetLocalScale({0, 0, 0});
    if (engine::Transform* model = Model(); model && model->childCount() > 1)
        model->GetChild(1).SetLocalScale({1, 1, 1});

    engine::Ref<PlayerMotionController> self(this);
    auto grown = [self, piece, patch] {
        if (piece) piece->taken = true;
        if (self) self->canCollect = true;
        if (!patch) return;
        bool allTaken = true;
        for (auto& child : patch->children)
            if (auto* p = child ? child->GetComponent<FlowerPiece>() : nullptr; p && !p->taken)
                allTaken = false;
        if (allTaken) patch->WaitToReset();
    };
    if (!cell) {
        grown();
        return;
    }

    // The cell takes the flower's colour: from the third material of a many-coloured flower,
    // from the only one of a plain one.
    auto* flowerRenderer = piece->gameObject().GetComponent<engine::MeshRenderer>();
    engine::Transform& cellT = cell->transform();
    auto* cellRenderer = cellT.childCount() > 0
                             ? cellT.GetChild(0).gameObject().GetComponent<engine::MeshRenderer>()
                             : nullptr;
    if (flowerRenderer && cellRenderer) {
        auto& materials = flowerRenderer->materials();
        if (materials.size() > 2)
            cellRenderer->material().SetColor("_BaseColor", materials[2].GetColor("_BaseColor"));
        else if (materials.size() == 1)
            cellRenderer->material().SetColor("_BaseColor", materials[0].GetColor("_BaseColor"));
    }
    engine::Tweens::LocalScale(cellT, {0.04f, 0.04f, 0.04f}, 0.2f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(grown);
}

void PlayerMotionController::ShowFullLoad() {
    Show(maxText, true);
    if (WorldController::instance) WorldController::instance->HoneyTutorial();
}

// Purely visual: it lowers no flag and reports to no caller. The harvest, chop and cut keep their
// own timers and pass the same length here, so a changed duration has to be changed in both
// places.
void PlayerMotionController::FillAnimation(float time) {
    if (!reload) return;
    reload->gameObject().SetActive(true);
    engine::Transform& ring = reload->transform();
    auto* fill =
        ring.childCount() > 0 ? ring.GetChild(0).gameObject().GetComponent<engine::Image>() : nullptr;
    if (!fill) return;
    engine::Ref<engine::RectTransform> ringRef = reload;
    engine::Ref<engine::Image> fillRef(fill);
    engine::Tweens::Fill(*fill, 1, time).OnComplete([ringRef, fillRef] {
        Haptic::LightImpact();
        if (ringRef) ringRef->gameObject().SetActive(false);
        // Emptied so that the next fill, which runs to 1, starts from nothing.
        if (fillRef) fillRef->fillAmount = 0;
    });
}

void PlayerMotionController::MoveHome() {
    GamePlay* director = GamePlay::instance;
    if (!director) return;
    Vector3 me = transform().position();
    NearestChoice<engine::GameObject> nearest;
    for (auto& home : director->homes)
        if (home) nearest.Offer(home.get(), glm::distance(me, home->transform().position()));
    closestHome = nearest.chosen;
    float best = nearest.distance;
    // Exactly 0.5 leaves the flag as it was.
    if (best < 0.5f) nearHome = true;
    if (best > 0.5f) nearHome = false;
}

void PlayerMotionController::GiveHome() {
    if (countOfCollectedFlowers < 1 || !nearHome) return;
    if (engine::Transform* cells = Cells())
        for (int k = 0; k < countOfCollectedFlowers && k < cells->childCount(); ++k)
            cells->GetChild(k).gameObject().SetActive(false);
    GamePlay* director = GamePlay::instance;
    if (director && closestHome)
        for (int i = 0; i < countToCreateEnergy; ++i)
            director->CreateEnergy(closestHome->transform().position(), *closestHome);
    countToCreateEnergy = 0;
    countOfCollectedFlowers = 0;
    Haptic::LightImpact();
    Show(maxText, false);
    SoundController::Play(Sound::Pickup);
}

void PlayerMotionController::HideHoneys() { SetHoneysShown(false); }
void PlayerMotionController::ShowHoneys() { SetHoneysShown(true); }

void PlayerMotionController::SetHoneysShown(bool shown) {
    if (engine::Transform* cells = Cells())
        for (int k = 0; k < countOfCollectedFlowers && k < cells->childCount(); ++k)
            cells->GetChild(k).gameObject().SetActive(shown);
    // Only the drawing is switched off. The object's active state is left alone because SetArrow
    // reads it as the sign of a full load.
    if (maxText)
        if (auto* label = maxText->gameObject().GetComponent<engine::Graphic>()) label->SetEnabled(shown);
    if (arrow)
        if (auto* image = arrow->gameObject().GetComponent<engine::Image>()) image->SetEnabled(shown);
}

// ---- Wood and lotus leaves ----

void PlayerMotionController::GetWood() {
    if (!canWood) return;
    Vector3 me = transform().position();
    // A tree farther than 2.5 is never chopped, so only the trees near the player are measured,
    // in list order; the trees stand where the scene put them.
    if (woodGrid_.size() != woods.size()) woodGrid_.Build(PositionsOf(woods), kWoodReach);
    near_.clear();
    woodGrid_.Near(me, kWoodReach, near_);
    NearestChoice<engine::GameObject> nearestTree;
    for (int i : near_) {
        auto& tree = woods[static_cast<size_t>(i)];
        if (!tree || !tree->activeInHierarchy()) continue;
        auto* wood = tree->GetComponent<WoodController>();
        if (wood && wood->canWood)
            nearestTree.Offer(tree.get(), glm::distance(me, tree->transform().position()));
    }
    if (!nearestTree.chosen || nearestTree.distance > kWoodReach) return;

    Vector3 reach = me + kUp * 0.4f;
    NearestChoice<engine::GameObject> nearestLog;
    for (engine::Transform& log : nearestTree.chosen->transform().children())
        if (log.gameObject().activeSelf())
            nearestLog.Offer(&log.gameObject(), glm::distance(reach, log.position()));
    if (!nearestLog.chosen || nearestLog.distance >= 0.4f) return;

    FillAnimation(0.5f);
    canWood = false;
    if (ArenaEnemiesController* arena = ArenaEnemiesController::Instance) arena->ShowIOTutorial();
    StartRoutine(Wait(engine::Ref<engine::GameObject>(*nearestLog.chosen),
                      engine::Ref<engine::GameObject>(*nearestTree.chosen)));
}

// Finishes a chop after the same half second that the ring takes to fill. The log and tree are
// passed as references because either may be gone by then, and both are tested before use.
engine::Routine PlayerMotionController::Wait(engine::Ref<engine::GameObject> piece,
                                             engine::Ref<engine::GameObject> tree) {
    co_await engine::Seconds{0.5f};
    if (treeChopParticle) {
        treeChopParticle->transform().SetPosition(transform().position());
        treeChopParticle->Play();
    }
    UIManager::DecreaseWood(-1);
    if (piece) piece->SetActive(false);
    // Raised before the early exits below, so chopping is open again whichever way the routine
    // ends.
    canWood = true;
    if (!tree) co_return;
    // Any log still standing ends the routine. With three logs, the first two chops stop here and
    // the third goes on to restart the tree.
    for (engine::Transform& log : tree->transform().children())
        if (log.gameObject().activeSelf()) co_return;
    if (auto* wood = tree->GetComponent<WoodController>()) wood->Restart();
}

void PlayerMotionController::GetLotus() {
    if (!canCutLotus) return;
    Vector3 me = transform().position();
    // Only a leaf within reach can be cut, so only the leaves near the player are measured, in
    // list order; the leaves lie where the scene put them.
    if (leafGrid_.size() != lotusLeafs.size()) leafGrid_.Build(PositionsOf(lotusLeafs), kLeafReach);
    near_.clear();
    leafGrid_.Near(me, kLeafReach, near_);
    NearestChoice<LotusLeaf> nearest;
    for (int i : near_) {
        auto& leafObject = lotusLeafs[static_cast<size_t>(i)];
        if (!leafObject) continue;
        const float distance = glm::distance(me, leafObject->transform().position());
        if (distance >= kLeafReach) continue;
        auto* leaf = leafObject->GetComponent<LotusLeaf>();
        if (leaf && leaf->canCut) nearest.Offer(leaf, distance);
    }
    if (!nearest.chosen) return;
    FillAnimation(0.5f);
    StartRoutine(DisableLotus(engine::Ref<LotusLeaf>(*nearest.chosen)));
}

engine::Routine PlayerMotionController::DisableLotus(engine::Ref<LotusLeaf> leaf) {
    canCutLotus = false;
    co_await engine::Seconds{0.5f};
    // Cleared so that a leaf shown again is not cut until its flag is raised anew.
    if (leaf) leaf->canCut = false;
    if (lotusleafChopParticle) {
        lotusleafChopParticle->transform().SetPosition(transform().position());
        lotusleafChopParticle->Play();
    }
    UIManager::DecreaseLotusLeaf(-1);
    if (leaf) leaf->gameObject().SetActive(false);
    canCutLotus = true;
}

// ---- Wasp sting and arena duel ----

void PlayerMotionController::SetHit(bool hit) {
    engine::Transform* model = Model();
    auto* animator = model ? model->gameObject().GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    // Hit and Fly are set as opposites, so every call with true needs a later one with false to
    // bring the flying state back.
    animator->SetBool("Hit", hit);
    animator->SetBool("Fly", !hit);
}

// The effect is one object of the scene's effects, not a child of the bee: it plays where the bee is.
void PlayerMotionController::PlayHitParticle() {
    if (!hitParticle) return;
    hitParticle->transform().SetPosition(transform().position());
    hitParticle->Play();
}

void PlayerMotionController::AttackToEnemies(engine::GameObject& enemy, int damage) {
    auto* wasp = enemy.GetComponent<EnemyBee>();
    if (!canAttack || !wasp || wasp->dead) return;
    canAttack = false;
    SetHit(true);
    StartRoutine(Sting(engine::Ref<engine::GameObject>(enemy), damage));
}

engine::Routine PlayerMotionController::Sting(engine::Ref<engine::GameObject> enemy, int damage) {
    co_await engine::Seconds{0.3f};

    Haptic::LightImpact();
    PlayHitParticle();
    SoundController::Play(Sound::Hit);
    SetHit(false);
    co_await engine::Seconds{0.3f};

    if (auto* wasp = enemy ? enemy->GetComponent<EnemyBee>() : nullptr) {
        wasp->health -= damage;
        if (wasp->health <= 0 || boost) wasp->Die(true);
    }
    co_await engine::Seconds{0.4f};
    canAttack = true;
}

void PlayerMotionController::OnTriggerStay(engine::Collider& other) {
    auto* rival = other.gameObject().GetComponent<IFightable>();
    // Both sides must be free. As the test is repeated while the contact lasts, two bees that stay
    // together can duel again once both have recovered.
    if (!rival || !CanFight() || !rival->CanFight()) return;
    // Each side's routine clears its flag at once, so the rival's own contact starts no second duel.
    Fight(other.transform());
    rival->Fight(transform());
}

void PlayerMotionController::Fight(engine::Transform& target) {
    StartRoutine(FightRoutine(engine::Ref<engine::Transform>(target)));
}

engine::Routine PlayerMotionController::FightRoutine(engine::Ref<engine::Transform> target) {
    _canFight = false;
    SetHit(true);
    co_await engine::Seconds{0.3f};

    Haptic::LightImpact();
    SoundController::Play(Sound::Hit);
    PlayHitParticle();
    SetHit(false);
    co_await engine::Seconds{0.3f};

    if (hitParticle) hitParticle->Stop();
    auto* rival = target ? target->gameObject().GetComponent<ICollectable>() : nullptr;
    // Only a strictly higher rival level removes the player.
    if (rival && Level() < rival->Level()) {
        IsActiveLevelUI(false);
        gameObject().SetActive(false);  // ends this routine too
        co_return;
    }
    co_await engine::Seconds{0.4f};
    _canFight = true;
}

void PlayerMotionController::OnDisable() {
    // Dropped out of an arena duel.
    if (ArenaEnemiesController* arena = ArenaEnemiesController::Instance) arena->CheckEnd();
    if (playerBloodParticle) {
        playerBloodParticle->transform().SetPosition(transform().position());
        playerBloodParticle->Play();
    }
    if (joystick) joystick->gameObject().SetActive(false);
    rollerDirection = {0, 0, 0};
    // Hiding the bee ends a chop, cut or sting mid-way (its routine with it): let the next one start.
    canWood = canCutLotus = canAttack = true;
}

void PlayerMotionController::PickArenaFlower(engine::GameObject& flower) {
    // The colour has to be set before Collect plays the particle. A flower with fewer than three
    // materials leaves the previous colour in place.
    if (auto* renderer = flower.GetComponent<engine::MeshRenderer>();
        renderer && renderer->materials().size() > 2)
        SetFlowerParticleColor(renderer->materials()[2]);
    Collect();
    flower.SetActive(false);
    if (auto* info = flower.GetComponent<FlowerInfo>(); info && info->place) info->place->Set(true);
}

void PlayerMotionController::SetFlowerParticleColor(const engine::Material& material) {
    if (flowerParticle) flowerParticle->color = material.GetColor("_BaseColor");
}

void PlayerMotionController::Collect() {
    if (flowerParticle) {
        flowerParticle->transform().SetPosition(transform().position());
        flowerParticle->Play();
    }
    _level += 1;
    ShowLevel();
    SoundController::Play(Sound::Pickup);
}

void PlayerMotionController::ResetLevel() {
    // A lost duel ends its routine with the flag still down, so it has to be raised here before
    // the bee can duel again.
    _canFight = true;
    _level = 1;
    ShowLevel();
}

void PlayerMotionController::IsActiveLevelUI(bool shown) { Show(_levelUI, shown); }

void PlayerMotionController::ShowLevel() {
    if (!_levelUI || _levelUI->transform().childCount() == 0) return;
    if (auto* label = _levelUI->transform().GetChild(0).gameObject().GetComponent<engine::Text>())
        label->text = std::to_string(_level);
}

// ---- Boost and upgrades ----

void PlayerMotionController::Boost() {
    boost = true;
    if (UIManager* ui = UIManager::instance) ui->StartTimer();
    if (hatBoost) hatBoost->SetActive(true);
    if (scarfBoost) scarfBoost->SetActive(true);
    // Capacity 5, speed 0.9 and power 1.2 become 10, 1.17 and 2.4. The saved levels are untouched,
    // so the boost does not outlast a restart.
    capacity *= 2;
    playerSpeed *= 1.3f;
    power *= 2;
    // The undo runs on the interface manager's object: a routine of the player would die with an
    // arena drop-out (the player object is hidden) and leave the boost on for good.
    Component* owner = UIManager::instance ? static_cast<Component*>(UIManager::instance) : this;
    owner->StartRoutine(EndBoost(engine::Ref<PlayerMotionController>(this)));
}

engine::Routine PlayerMotionController::EndBoost(engine::Ref<PlayerMotionController> player) {
    co_await engine::Seconds{60};
    // The routine can outlive the player, as it normally runs on another object.
    if (!player) co_return;
    PlayerMotionController& p = *player;
    // Dividing, instead of putting back remembered values, keeps upgrades bought during the boost:
    // 5 doubled is 10, an upgrade adds 2 to make 12, and half of that is 6.
    p.capacity /= 2;
    p.boost = false;
    p.playerSpeed /= 1.3f;
    p.power /= 2;
    if (p.hatBoost) p.hatBoost->SetActive(false);
    if (p.scarfBoost) p.scarfBoost->SetActive(false);
    // A load gathered under the boost may now be full or above the capacity: no piece will finish
    // to say so.
    if (p.countOfCollectedFlowers > 0 && p.countOfCollectedFlowers >= p.capacity) p.ShowFullLoad();
}

void PlayerMotionController::Upgrade(int price, const std::string& key, std::function<void()> effect) {
    if (UIManager::moneyAmount >= price) {
        // The price and the level are stored together: a kill keeps both or neither.
        PlayerPrefs::Batch together;
        effect();
        UIManager::DecreaseEnergy(price);
        AfterUpgrade(key);
    } else if (PublisherSdk::IsRewardedReady()) {
        engine::Ref<PlayerMotionController> self(this);
        PublisherSdk::ShowRewarded([self, key, effect] {
            if (!self) return;
            effect();
            self->AfterUpgrade(key);
        });
    }
}

void PlayerMotionController::AfterUpgrade(const std::string& key) {
    Progress::Add(key, 1);
    SetNewPrices();
    if (UIManager* ui = UIManager::instance) {
        ui->SetPlayerLevel(capacityLevel, powerLevel, speedLevel, attackLevel);
        ui->SetPlayerPrice(capacityPrice, powerPrice, speedPrice, attackPrice);
        ui->CheckButtons();
    }
}

// While a boost runs, the increments are scaled by the boost's factors, so the value left when
// it ends is the same as for an upgrade bought outside it.
void PlayerMotionController::UpgradeSpeed() {
    Upgrade(speedPrice, "PlayerSpeed", [this] {
        // 0.13 divided by 1.3 is 0.1, the ordinary step. The boost flag is read when the effect
        // runs, which on the ad path is when the reward arrives, not when the button was pressed.
        playerSpeed += boost ? 0.13f : 0.1f;
        speedLevel += 1;
    });
}

void PlayerMotionController::UpgradeCapacity() {
    Upgrade(capacityPrice, "PlayerCapacity", [this] {
        capacity += boost ? 2 : 1;
        capacityLevel += 1;
    });
}

void PlayerMotionController::UpgradePower() {
    Upgrade(powerPrice, "PlayerPower", [this] {
        // Half of 0.4 is the 0.2 that Start adds per level.
        power += boost ? 0.4f : 0.2f;
        powerLevel += 1;
    });
}

void PlayerMotionController::UpgradeAttack() {
    // Only the level changes here, because the damage of a sting is handed to AttackToEnemies by
    // its caller.
    Upgrade(attackPrice, "PlayerAttack", [this] { attackLevel += 1; });
}

HIVE_COMPONENT(PlayerMotionController)

}  // namespace game
