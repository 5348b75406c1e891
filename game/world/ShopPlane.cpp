// Purchase plots: set-up and restore, the pay steps, the received counter and the opening
// sequences of every kind.
#include "game/world/ShopPlane.h"

#include <iterator>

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
#include "engine/ui/Image.h"
#include "game/arena/FingerTutorial.h"
#include "game/core/GamePlay.h"
#include "game/core/Haptic.h"
#include "game/core/Progress.h"
#include "game/core/PublisherSdk.h"
#include "game/core/Saturating.h"
#include "game/core/SoundController.h"
#include "game/enemies/FighterBee.h"
#include "game/hive/FlowerScript.h"
#include "game/monetised/RewardScript.h"
#include "game/player/PlayerMotionController.h"
#include "game/ui/UIManager.h"
#include "game/world/WorldController.h"

namespace game {

using engine::PlayerPrefs;
using engine::Vector3;

namespace {

// Sells things to a player who stands on a plot: the trigger callbacks set touching, Update moves
// units from the matching purse in growing steps, and AfterPayment, Complete and StartOpening lead
// to the coroutine of the plot's kind, which shows the goods and stores the purchase. Start
// rebuilds this state from PlayerPrefs, and its order counts: label, then the kind's restore, then
// leftover payment. Three stored values share the work: units the label has counted, units still
// on their way to it, and a flag for a purchase paid but not yet opened.
const Vector3 kUp{0, 1, 0};

engine::Transform* ChildOf(const engine::Ref<engine::Transform>& t, int index) {
    return ChildOf(t.get(), index);
}

void SetShown(engine::Transform* t, bool shown) {
    if (t) t->gameObject().SetActive(shown);
}

std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

engine::GameObject* FlowerGround(GamePlay& director, int n) {
    return n >= 0 && n < static_cast<int>(director.flowers.size())
               ? director.flowers[static_cast<size_t>(n)].get()
               : nullptr;
}

void MakeAvailable(GamePlay& director, int n) {
    if (engine::GameObject* ground = FlowerGround(director, n))
        if (auto* patch = ground->GetComponent<FlowerScript>()) patch->isAvailable = true;
}

engine::GameObject* Wall(GamePlay& director, int n) {
    return n >= 0 && n < static_cast<int>(director.walls.size())
               ? director.walls[static_cast<size_t>(n)].get()
               : nullptr;
}

// A fighter bee stands in slot n.
bool FighterPlaced(GamePlay& director, int n) {
    if (!director.generalBeesParent) return false;
    for (engine::Transform& t : director.generalBeesParent->children())
        if (auto* bee = t.gameObject().GetComponent<FighterBee>(); bee && bee->id == n) return true;
    return false;
}

// Tweens one axis of an object's local position, leaving the other two free for other tweens.
engine::Tween LocalMoveAxis(engine::Transform& t, int axis, float to, float seconds) {
    engine::Ref<engine::Transform> ref(t);
    return engine::Tweens::Float(t.gameObject(), t.localPosition[axis], to, seconds, [ref, axis](float v) {
        if (!ref) return;
        engine::Vector3 p = ref->localPosition;
        p[axis] = v;
        ref->SetLocalPosition(p);
    });
}

}  // namespace

// ---- Kinds and currencies ----

// One row per kind, in the order of the kind numbers.
const ShopPlane::KindRow ShopPlane::kKinds[] = {
    // WorkerBee: the key counts the bees bought at the queen; a queen with the most worker bees she
    // keeps sells no more.
    {"Bee", IndexRule::Parent, true, true, nullptr, &ShopPlane::RestoreWorkerBee,
     [](ShopPlane& p, bool resumed) { return p.AddBee(p.Index(), resumed); },
     [](const ShopPlane& p) { return Progress::Get(Key("Bee", p.Index())) < GamePlay::kMostBeesPerQueen; }},
    // Hive
    {"Beehive", IndexRule::Parent, false, true, nullptr, &ShopPlane::RestoreHive,
     [](ShopPlane& p, bool) { return p.OpenBeehive(); }, nullptr},
    // WorldGate: a gate directly under "OpenLevels" keys what was paid by its own position, a paired
    // one by its parent's.
    {"Wall", IndexRule::Gate, false, true,
     [](const ShopPlane& p) {
         engine::Transform* parent = p.transform().parent();
         if (parent && !parent->gameObject().name.empty() && parent->gameObject().name[0] == 'O')
             return Key("PayedCoins", p.transform().GetSiblingIndex());
         return Key("PayedCoins2", parent ? parent->GetSiblingIndex() : 0);
     },
     &ShopPlane::RestoreWorld, [](ShopPlane& p, bool) { return p.OpenWorld(); }, nullptr},
    // Boost: one for the whole game, whose keys carry no index; it stores itself as it starts.
    {"BoostTrail", IndexRule::Own, true, false,
     [](const ShopPlane&) { return std::string("PayedCoinsBoostTrail"); }, &ShopPlane::RestoreBoost,
     [](ShopPlane& p, bool) { return p.StartBoost(); }, nullptr},
    // Ground
    {"Ground", IndexRule::Own, false, true, nullptr, &ShopPlane::RestoreGround,
     [](ShopPlane& p, bool) { return p.OpenNewPlane(); }, nullptr},
    // Queen
    {"Queen", IndexRule::Own, false, true, nullptr, &ShopPlane::RestoreQueen,
     [](ShopPlane& p, bool) { return p.OpenQueen(); }, nullptr},
    // General
    {"General", IndexRule::Own, false, true, nullptr, &ShopPlane::RestoreGeneral,
     [](ShopPlane& p, bool) { return p.OpenGeneral(); }, nullptr},
    // Fighter: takes nothing until the first wasp raid has been shown.
    {"Fighter", IndexRule::Parent, false, true, nullptr, &ShopPlane::RestoreFighter,
     [](ShopPlane& p, bool) { return p.AddFighter(p.Index()); },
     [](const ShopPlane&) { return Progress::Get("EnemyTutorial") == 1; }},
};

// An id outside the table restores and opens nothing.
const ShopPlane::KindRow ShopPlane::kNoKind = {"",      IndexRule::Own, false,   true,
                                               nullptr, nullptr,        nullptr, nullptr};

const ShopPlane::KindRow& ShopPlane::Row() const {
    return id >= 0 && id < static_cast<int>(std::size(kKinds)) ? kKinds[id] : kNoKind;
}

const ShopPlane::Currency ShopPlane::kCoins = {[] { return static_cast<int>(UIManager::moneyAmount); },
                                               UIManager::DecreaseEnergy, &GamePlay::Pay, true, true};
const ShopPlane::Currency ShopPlane::kWood = {[] { return static_cast<int>(UIManager::woodAmount); },
                                              UIManager::DecreaseWood, &GamePlay::PayWood, true, true};
const ShopPlane::Currency ShopPlane::kLotus = {[] { return static_cast<int>(UIManager::lotusLeafAmount); },
                                               UIManager::DecreaseLotusLeaf, &GamePlay::PayLotusLeaf, false,
                                               false};

// Values set through these fields do not all last: Start replaces completed, amountText,
// payedCoins and receivedCoins, and the restore step recomputes price for worker-bee plots and
// usually for the boost.
void ShopPlane::Reflect(engine::Fields& f) {
    f("touching", touching);
    f("payInterval", payInterval);
    f("price", price);
    f("payedCoins", payedCoins);
    f("receivedCoins", receivedCoins);
    f("amountText", amountText);
    f("acceleration", acceleration);
    f("isWood", isWood);
    f("isLotus", isLotus);
    f("id", id);
    f("completed", completed);
    f("neighbour", neighbour);
    f("valueImage", valueImage);
}

// ---- Indices and keys ----

int ShopPlane::Index() const {
    switch (Row().index) {
        case IndexRule::Parent:
            return transform().parent() ? transform().parent()->GetSiblingIndex() : 0;
        case IndexRule::Gate:
            return GateIndex();
        case IndexRule::Own:
            break;
    }
    return transform().GetSiblingIndex();
}

// The number n behind the key "Wall" + n. A gate outside "OpenLevels" reports its parent's
// position, so OpenWorld gets the world's number whichever plot of a pair is paid last. Renaming
// that container changes the index and with it the stored key.
int ShopPlane::GateIndex() const {
    engine::Transform* parent = transform().parent();
    if (!parent || parent->gameObject().name == "OpenLevels") return transform().GetSiblingIndex();
    return parent->GetSiblingIndex();
}

std::string ShopPlane::PaidKey() const {
    if (Row().paidKey) return Row().paidKey(*this);
    // Every other plot keeps its partial payment too, under "PayedCoins" and the key that marks
    // its purchase: "PayedCoinsGround5", "PayedCoinsBee2".
    return std::string("PayedCoins") + Row().prefix + std::to_string(Index());
}

std::string ShopPlane::InFlightKey() const { return "InFlight" + PaidKey(); }

std::string ShopPlane::OpeningKey() const { return "Opening" + PaidKey(); }

bool ShopPlane::Bought() const { return !Row().repeatable && Progress::Get(Key(Row().prefix, Index())) == 1; }

void ShopPlane::AddInFlight(int units) {
    if (units != 0) Progress::Add(InFlightKey(), units);
}

void ShopPlane::Opened() {
    if (Progress::Get(OpeningKey()) != 0) PlayerPrefs::SetInt(OpeningKey(), 0);
}

int ShopPlane::WorkerBeePrice(int queen) { return 5 + 25 * queen + 5 * Progress::Get(Key("Bee", queen)); }

// ---- Label ----

engine::GameObject* ShopPlane::LabelGroup() const {
    engine::Transform* parent = amountText ? amountText->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

// Labels are children of the director's textParent, not of their plots, so deactivating a plot
// leaves its label visible. Code that hides a plot has to hide the label separately.
void ShopPlane::ShowLabel(bool shown) {
    if (engine::GameObject* group = LabelGroup()) group->SetActive(shown);
}

void ShopPlane::RefreshLabel() {
    if (amountText) amountText->text = std::to_string(receivedCoins) + "/" + std::to_string(price);
}

// For the same reason a label does not follow its plot and has to be moved to it; 0.01 along y
// lifts it just off the plot's position.
void ShopPlane::PlaceLabel() {
    if (engine::GameObject* group = LabelGroup())
        group->transform().SetPosition(transform().position() + kUp * 0.01f);
}

// Plots share the counter textIndex and take entries in the order their Start runs, bought plots
// included. The index advances even when no entry is found; amountText is then null, which the
// label methods accept.
void ShopPlane::TakeLabel() {
    GamePlay* director = GamePlay::instance;
    engine::Transform* entry = director ? ChildOf(director->textParent, GamePlay::textIndex) : nullptr;
    GamePlay::textIndex += 1;
    engine::Transform* text = ChildOf(entry, 0);
    amountText = text ? text->gameObject().GetComponent<engine::Text>() : nullptr;
    SetShown(entry, true);
}

void ShopPlane::LayOutLabel() {
    engine::GameObject* group = LabelGroup();
    if (!group) return;
    engine::Transform* text = ChildOf(&group->transform(), 0);
    engine::Transform* icon = ChildOf(&group->transform(), 1);
    if (isWood || isLotus)
        if (auto* image = icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr)
            image->sprite = valueImage;
    if (!neighbour) return;
    // In a pair the lotus label is always the lower one, and a wood label is lower than a coin one.
    bool lower = isLotus || (isWood && !neighbour->isLotus);
    float y = lower ? -0.05f : 0.05f;
    if (text) text->SetLocalPosition({text->localPosition.x, y, text->localPosition.z});
    if (icon) icon->SetLocalPosition({icon->localPosition.x, y, icon->localPosition.z});
}

// ---- Set-up and restore ----

void ShopPlane::Start() {
    completed = false;
    TakeLabel();
    LayOutLabel();
    Restore();
    if (id == Fighter && WorldController::instance) WorldController::instance->CheckActivity(false);
    // What was paid so far survives a restart, with the units a kill caught before the label
    // counted them. A purchase paid in full before the kill opens now; so does a plot paid up to
    // or past its price (the price may have been lowered), without taking another unit. A free
    // boost, at price 0, stays free.
    payedCoins = receivedCoins = AddSaturating(Progress::Get(PaidKey()), Progress::Get(InFlightKey()));
    if (!Bought()) {
        if (Progress::Get(OpeningKey()) == 1) {
            StartOpening(true);
        } else if (price > 0 && payedCoins >= price) {
            receivedCoins = price;
            PlayerPrefs::Batch batch;
            AfterPayment();
        }
    }
    if (!amountText || amountText->text != "Free") RefreshLabel();
    PlaceLabel();
}

void ShopPlane::Restore() {
    if (Row().restore) (this->*Row().restore)();
}

void ShopPlane::RestoreWorkerBee() { price = WorkerBeePrice(Index()); }

void ShopPlane::RestoreWorld() {
    GamePlay* director = GamePlay::instance;
    int i = transform().GetSiblingIndex();
    // The second plot of a pair never restores the world; it goes with its parent.
    if (!director || Progress::Get(Key("Wall", i)) != 1 || gameObject().CompareTag("3")) return;
    SetShown(ChildOf(director->newWorldsParent, i), false);
    director->SetLevel(i + 1);
    SetShown(ChildOf(director->openBeehive, i), true);
    SetShown(ChildOf(director->worldShop, i), true);
    SetShown(ChildOf(director->bridges, i), true);
    for (int k = 0; k < 4; ++k) {
        SetShown(ChildOf(director->shopPlanes, 4 * i + 4 + k), true);
        MakeAvailable(*director, 4 * i + 4 + k);
    }
    for (int w : {2 * i, 2 * i + 1})
        if (engine::GameObject* wall = Wall(*director, w)) wall->SetActive(false);
    gameObject().SetActive(false);
    ShowLabel(false);
}

void ShopPlane::RestoreHive() {
    GamePlay* director = GamePlay::instance;
    int n = Index();
    if (!director || Progress::Get(Key("Beehive", n)) != 1) return;
    if (engine::Transform* hive = ChildOf(director->beeHiveParent, n)) {
        hive->gameObject().SetActive(true);
        director->homes.emplace_back(hive->gameObject());
    }
    SetShown(ChildOf(director->openQueens, n), true);
    gameObject().SetActive(false);
    ShowLabel(false);
}

void ShopPlane::RestoreGround() {
    GamePlay* director = GamePlay::instance;
    int n = Index();
    if (!director || Progress::Get(Key("Ground", n)) != 1) return;
    if (engine::GameObject* ground = FlowerGround(*director, n)) {
        ground->SetActive(true);
        MakeAvailable(*director, n);
    }
    SetEnabled(false);
    gameObject().SetActive(false);
    ShowLabel(false);
}

void ShopPlane::RestoreBoost() {
    int trail = Progress::Get("BoostTrail");
    int free = Progress::Get("FreeBoost");
    if (trail == 1) {
        price = 50;
    } else if (trail == 0 && free == 1) {
        price = 0;
        ShowLabel(true);
        if (amountText) amountText->text = "Free";
    } else if (trail == 0 && free == 0) {
        price = 0;
        if (GamePlay::instance && GamePlay::instance->booster)
            GamePlay::instance->booster->gameObject().SetActive(false);
        ShowLabel(false);
        if (amountText) amountText->text = "Free";
    }
}

void ShopPlane::RestoreQueen() {
    GamePlay* director = GamePlay::instance;
    int n = Index();
    if (!director || Progress::Get(Key("Queen", n)) != 1) return;
    SetShown(ChildOf(director->queensParent, n), true);
    SetShown(ChildOf(director->openGeneralsParent, n), true);
    gameObject().SetActive(false);
    ShowLabel(false);
}

void ShopPlane::RestoreGeneral() {
    GamePlay* director = GamePlay::instance;
    int n = Index();
    if (!director || Progress::Get(Key("General", n)) != 1) return;
    gameObject().SetActive(false);
    // General n is also the slot of fighter n. Once the fighter plot has restored its bee the
    // general stays replaced; before that it is shown so that the fighter plot sets itself up.
    SetShown(ChildOf(director->generalsParent, n), !FighterPlaced(*director, n));
    ShowLabel(false);
}

void ShopPlane::RestoreFighter() {
    GamePlay* director = GamePlay::instance;
    engine::Transform* slot = transform().parent();
    int n = Index();
    if (!director || !slot || Progress::Get(Key("Fighter", n)) != 1) return;
    if (director->generalBeePrefab) {
        engine::GameObject& fighter =
            gameObject().world().Instantiate(*director->generalBeePrefab, director->generalBeesParent.get());
        if (auto* bee = fighter.GetComponent<FighterBee>()) bee->id = n;
        fighter.transform().SetPosition(slot->position());
    }
    slot->gameObject().SetActive(false);
    ShowLabel(false);
}

// ---- Paying ----

void ShopPlane::Update() {
    if (isLotus)
        SetLotus();
    else
        SetWoodOrHoney();
}

void ShopPlane::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    payInterval = 0;
    touching = true;
}

void ShopPlane::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) touching = false;
}

void ShopPlane::SetWoodOrHoney() { PayStep(isWood ? kWood : kCoins); }

void ShopPlane::SetLotus() { PayStep(kLotus); }

void ShopPlane::PayStep(const Currency& currency) {
    if (!touching) {
        acceleration = 1;
        return;
    }
    // While the finger steers nothing is paid, and the pace is kept.
    if (engine::Input::GetMouseButton(0) || completed) return;
    if (currency.gated && price == 0) {
        // A free boost fires as soon as the player stands on it.
        touching = false;
        StartRoutine(StartBoost());
        Haptic::LightImpact();
        return;
    }
    if (currency.amount() <= 0) return;
    if (currency.gated) {
        // Until the first ground is bought only the plot tagged "1" takes payment.
        if ((Progress::Get("Start1") != 1 || Progress::Get("Start2") != 1) && !gameObject().CompareTag("1"))
            return;
        if (Row().sells && !Row().sells(*this)) return;
    }
    payInterval += engine::Time::deltaTime;
    if (payInterval <= kPayStep) return;

    if (!currency.ringsPerUnit) SoundController::Play(Sound::Coin);
    // The purse and the units in flight to the plot are stored together, and with them a purchase
    // the step completes: a kill loses no unit.
    PlayerPrefs::Batch batch;
    for (int k = 0; k < acceleration; ++k) {
        currency.decrease(1);
        payedCoins += 1;
        AddInFlight(1);
        StartRoutine(Wait(0));
        if (payedCoins >= price || currency.amount() == 0) break;
        // Coins and wood ring for every unit but the one that completes the price or empties the
        // purse; lotus leaves once per step.
        if (currency.ringsPerUnit) SoundController::Play(Sound::Coin);
    }
    Haptic::LightImpact();
    payInterval = 0;
    acceleration += 1;
    if (GamePlay* director = GamePlay::instance) (director->*currency.fly)(transform().position());
    AfterPayment();
}

// With a neighbour, the plot paid first stops here: completed blocks further payment on it, and
// Complete runs on the plot paid last, which opens the gate for both.
void ShopPlane::AfterPayment() {
    if (payedCoins < price) return;
    if (neighbour) completed = true;
    // A pair opens when the second of its plots is paid in full.
    if (!neighbour || neighbour->completed) Complete();
}

void ShopPlane::Complete() {
    acceleration = 1;
    // The units paid now belong to the purchase, which is stored as waiting for its opening.
    AddInFlight(-payedCoins);
    if (Row().storesOpening) PlayerPrefs::SetInt(OpeningKey(), 1);
    payedCoins = 0;
    StartRoutine(Wait(0));
    touching = false;
    StartOpening(false);
}

void ShopPlane::StartOpening(bool resumed) {
    if (Row().open) StartRoutine(Row().open(*this, resumed));
}

engine::Routine ShopPlane::Wait(int) {
    co_await engine::Seconds{0.5f};
    // The routine started at completion wraps the shown count from the price back to 0.
    if (receivedCoins == price)
        receivedCoins = 0;
    else
        receivedCoins += 1;
    RefreshLabel();
    int stored = Progress::Get(PaidKey());
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt(PaidKey(), receivedCoins);
    AddInFlight(SubtractSaturating(stored, receivedCoins));
}

// ---- Opening sequences ----

engine::Routine ShopPlane::AddBee(int index, bool counted) {
    if (!counted) UIManager::IsTotalBeeCountZeroModThree();
    // Has to outlast the 0.5 s of Wait: that routine recognises a full label by comparing it with
    // price, and the price changes below.
    co_await engine::Seconds{0.8f};
    // Without a director the opening flag stays set, and the next start tries again.
    if (GamePlay::instance) {
        PlayerPrefs::Batch batch;
        GamePlay::instance->AddBee(index);
        Opened();
    }
    price = WorkerBeePrice(index);
    RefreshLabel();
}

engine::Routine ShopPlane::OpenBeehive() {
    co_await engine::Seconds{0.5f};
    PlayerPrefs::Batch batch;
    if (Progress::Get("Start2") != 1) PlayerPrefs::SetInt("Start2", 1);
    GamePlay* director = GamePlay::instance;
    int n = Index();
    if (director) {
        engine::Transform* hive = ChildOf(director->beeHiveParent, n);
        if (hive) {
            hive->gameObject().SetActive(true);
            director->homes.emplace_back(hive->gameObject());
        }
        if (engine::Transform* queenPlot = ChildOf(director->openQueens, n)) {
            queenPlot->gameObject().SetActive(true);
            queenPlot->SetLocalScale({0, 0, 0});
            engine::Tweens::LocalScale(*queenPlot, {1, 1, 1}, 0.5f);
        }
        if (hive) {
            hive->SetLocalScale({0, 0, 0});
            engine::Tweens::LocalScale(*hive, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
        }
    }
    PlayerPrefs::SetInt(Key("Beehive", n), 1);
    Opened();
    gameObject().SetActive(false);
    ShowLabel(false);
}

engine::Routine ShopPlane::OpenWorld() {
    GamePlay* director = GamePlay::instance;
    if (!director) co_return;
    int i = GateIndex();
    if (engine::Transform* player = director->player.get())
        if (engine::Transform* model = ChildOf(player, 0))
            if (auto* animator = model->gameObject().GetComponent<engine::Animator>())
                animator->SetTrigger("Happy");
    SoundController::Play(Sound::World);
    SetShown(ChildOf(director->openBeehive, i), true);
    SetShown(ChildOf(director->bridges, i), true);
    SetShown(ChildOf(director->worldShop, i), true);
    for (int w : {2 * i, 2 * i + 1})
        if (engine::GameObject* wall = Wall(*director, w)) LocalMoveAxis(wall->transform(), 2, -0.2f, 0.5f);
    engine::Transform* cover = ChildOf(director->newWorldsParent, i);
    if (cover) engine::Tweens::LocalScale(*cover, {0, 0, 0}, 0.5f);
    co_await engine::Seconds{0.5f};

    // The second plot of a pair sits under the cover, so from here on nothing may wait.
    director = GamePlay::instance;
    if (!director) co_return;
    PlayerPrefs::Batch batch;
    SetShown(cover, false);
    director->SetLevel(i + 1);
    for (int k = 4; k <= 7; ++k) {
        MakeAvailable(*director, 4 * i + k);
        SetShown(ChildOf(director->shopPlanes, 4 * i + k), true);
    }
    PlayerPrefs::SetInt(Key("Wall", i), 1);
    if (engine::GameObject* wall = Wall(*director, 2 * i)) {
        engine::Ref<engine::GameObject> ref(wall);
        LocalMoveAxis(wall->transform(), 1, -0.3f, 0.5f).OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
    }
    if (engine::GameObject* wall = Wall(*director, 2 * i + 1)) wall->SetActive(false);
    gameObject().SetActive(false);
    if (ShopPlane* other = neighbour.get()) {
        other->gameObject().SetActive(false);
        other->ShowLabel(false);
    }
    ShowLabel(false);
    Progress::Add("World", 1);
    Opened();
}

engine::Routine ShopPlane::StartBoost() {
    // Price and BoostTrail change before the first wait, so a free run is used up even if the game
    // closes while the boost is running.
    price = 50;
    PlayerPrefs::SetInt("BoostTrail", 1);
    // No trigger reports while the boost runs.
    auto* box = gameObject().GetComponent<engine::BoxCollider>();
    if (box) box->SetEnabled(false);
    co_await engine::Seconds{0.5f};
    GamePlay* director = GamePlay::instance;
    if (director && director->player)
        if (auto* motion = director->player->gameObject().GetComponent<PlayerMotionController>())
            motion->Boost();
    if (director)
        if (auto* ui = director->gameObject().GetComponent<UIManager>()) ui->SetTimer(300, amountText);
    co_await engine::Seconds{300};
    RefreshLabel();
    if (box) box->SetEnabled(true);
}

engine::Routine ShopPlane::OpenNewPlane() {
    co_await engine::Seconds{0.5f};
    PlayerPrefs::Batch batch;
    if (Progress::Get("Start1") != 1) PlayerPrefs::SetInt("Start1", 1);
    int g = Progress::Get("OpenedGrounds");
    PlayerPrefs::SetInt("OpenedGrounds", g + 1);
    PublisherSdk::ClearStage(g + 2, "Stage");
    GamePlay* director = GamePlay::instance;
    if (g == 0) {
        if (RewardScript::instance) RewardScript::instance->ActivateMoneyButton();
    } else if (g == 1) {
        UIManager* ui = UIManager::instance;
        if (ui && ui->upgradeButton) {
            if (auto* image = ui->upgradeButton->GetComponent<engine::Image>()) {
                image->color = {1, 1, 1, 0};
                ui->upgradeButton->SetActive(true);
                engine::Tweens::Fade(*image, 1, 0.5f);
            } else {
                ui->upgradeButton->SetActive(true);
            }
        }
        if (FingerTutorial::Instance) FingerTutorial::Instance->ActivateUpgrade();
    } else if (g == 2) {
        if (RewardScript::instance) RewardScript::instance->ActivateBoostButton();
    }
    int n = Index();
    if (director)
        if (engine::GameObject* ground = FlowerGround(*director, n)) {
            ground->SetActive(true);
            if (auto* patch = ground->GetComponent<FlowerScript>()) patch->OpenPlane();
        }
    PlayerPrefs::SetInt(Key("Ground", n), 1);
    Opened();
    SoundController::Play(Sound::Ground);
    ShowLabel(false);
    if (director) director->CheckGrass(true);
    gameObject().SetActive(false);
}

engine::Routine ShopPlane::OpenQueen() {
    co_await engine::Seconds{0.5f};
    int n = Index();
    {
        PlayerPrefs::Batch batch;
        if (Progress::Get(Key("Queen", n)) != 1) PlayerPrefs::SetInt(Key("Queen", n), 1);
        Opened();
    }
    if (GamePlay* director = GamePlay::instance) {
        SetShown(ChildOf(director->openGeneralsParent, n), true);
        if (engine::Transform* queen = ChildOf(director->queensParent, n)) {
            queen->gameObject().SetActive(true);
            engine::Transform* nest = ChildOf(queen, 2);
            engine::Transform* body = ChildOf(queen, 1);
            if (nest) nest->SetLocalScale({0, 0, 0});
            if (body) body->SetLocalScale({0, 0, 0});
            if (nest) engine::Tweens::LocalScale(*nest, {1, 1, 1}, 0.5f);
            if (body) engine::Tweens::LocalScale(*body, {0.3f, 0.3f, 0.3f}, 0.5f);
        }
    }
    gameObject().SetActive(false);
    ShowLabel(false);
}

engine::Routine ShopPlane::OpenGeneral() {
    int n = Index();
    GamePlay* director = GamePlay::instance;
    engine::Ref<engine::Transform> general = director ? ChildOf(director->generalsParent, n) : nullptr;
    ShowLabel(false);
    co_await engine::Seconds{0.5f};
    {
        PlayerPrefs::Batch batch;
        if (Progress::Get(Key("General", n)) != 1) PlayerPrefs::SetInt(Key("General", n), 1);
        Opened();
    }
    if (general) {
        general->gameObject().SetActive(true);
        general->SetLocalScale({0, 0, 0});
    }
    // The plot the general carries sets itself up at the start of the next frame, before this
    // routine resumes, and shows its label; it is hidden until the general has grown.
    co_await engine::NextFrame{};
    engine::Transform* further = general ? ChildOf(general.get(), 4) : nullptr;
    ShopPlane* plot = further ? further->gameObject().GetComponent<ShopPlane>() : nullptr;
    if (plot) plot->ShowLabel(false);
    if (general) engine::Tweens::LocalScale(*general, {1, 1, 1}, 0.5f);
    PlaceLabel();
    co_await engine::Seconds{0.5f};
    if (plot) {
        plot->PlaceLabel();
        gameObject().SetActive(false);
        plot->ShowLabel(true);
    } else {
        gameObject().SetActive(false);
    }
}

engine::Routine ShopPlane::AddFighter(int) {
    co_await engine::Seconds{0.5f};
    engine::Ref<engine::Transform> slot(transform().parent());
    int n = Index();
    if (slot) engine::Tweens::LocalScale(*slot, {0, 0, 0}, 0.5f);
    RefreshLabel();
    if (engine::GameObject* group = LabelGroup())
        engine::Tweens::LocalScale(group->transform(), {1, 1, 1}, 0.5f);
    co_await engine::Seconds{0.5f};
    ShowLabel(false);
    // Hiding the slot hides this plot too; the rest runs before the routine stops.
    if (slot) slot->gameObject().SetActive(false);
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt(Key("Fighter", n), 1);
        Opened();
    }
    GamePlay* director = GamePlay::instance;
    if (director && director->generalBeePrefab && slot) {
        engine::GameObject& fighter =
            gameObject().world().Instantiate(*director->generalBeePrefab, director->generalBeesParent.get());
        if (auto* bee = fighter.GetComponent<FighterBee>()) bee->id = n;
        fighter.transform().SetPosition(slot->position());
        fighter.transform().SetLocalScale({0, 0, 0});
        engine::Tweens::LocalScale(fighter.transform(), {0.25f, 0.25f, 0.25f}, 0.5f);
    }
    RefreshLabel();
}

engine::Routine ShopPlane::Disable() {
    co_await engine::NextFrame{};
    gameObject().SetActive(false);
    ShowLabel(false);
}

HIVE_COMPONENT(ShopPlane)

}  // namespace game
