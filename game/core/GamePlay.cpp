// The director: creation, world levels, worker bees, honey piles and payment effects.
#include "game/core/GamePlay.h"

#include <cmath>
#include <string>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/core/FlatDirection.h"
#include "game/core/IAdBreakMeter.h"
#include "game/core/IFlowerPatch.h"
#include "game/core/IHoneyJar.h"
#include "game/core/IHud.h"
#include "game/core/IRaids.h"
#include "game/core/IRewardOffers.h"
#include "game/core/IWorkerBee.h"
#include "game/core/Ledger.h"
#include "game/core/Progress.h"
#include "game/core/PublisherSdk.h"
#include "game/core/Singleton.h"
#include "game/core/SoundController.h"

namespace game {

using engine::PlayerPrefs;
using engine::Vector3;

namespace {

void ShowChild(const engine::Ref<engine::Transform>& group, int index) {
    if (engine::Transform* c = ChildOf(group.get(), index)) c->gameObject().SetActive(true);
}

}  // namespace

void GamePlay::Reflect(engine::Fields& f) {
    f("honey", honey);
    f("bee", bee);
    f("generalBeePrefab", generalBeePrefab);
    f("trees", trees);
    f("stones", stones);
    f("planes", planes);
    f("borders", borders);
    f("grounds", grounds);
    f("worldShop", worldShop);
    f("openBeehive", openBeehive);
    f("bridges", bridges);
    f("newWorldsParent", newWorldsParent);
    f("walls", walls);
    f("beeHiveParent", beeHiveParent);
    f("queensParent", queensParent);
    f("openQueens", openQueens);
    f("generalsParent", generalsParent);
    f("openGeneralsParent", openGeneralsParent);
    f("orderedHoneysParent", orderedHoneysParent);
    f("flowerParent", flowerParent);
    f("beeParent", beeParent);
    f("shopPlanes", shopPlanes);
    f("textParent", textParent);
    f("honeyParent", honeyParent);
    f("boxHolder", boxHolder);
    f("player", player);
    f("homesParent", homesParent);
    f("generalBeesParent", generalBeesParent);
    f("booster", booster);
    f("canvas", canvas);
    f("tranparentFlowersParent", tranparentFlowersParent);
    f("confettiParticle", confettiParticle);
    f("grassOfLotus", grassOfLotus);
    f("energies", energies);
    f("woods", woods);
    f("lotusleafs", lotusleafs);
    f("energyIndex", energyIndex);
    f("indexOfHoney", indexOfHoney);
    f("getHoneyInterval", getHoneyInterval);
    f("receiveIntegral", receiveIntegral);
    f("honeyEachAdd", honeyEachAdd);
    f("honeyEachAddTimer", honeyEachAddTimer);
    f("speedLevel", speedLevel);
    f("capacityLevel", capacityLevel);
    f("powerLevel", powerLevel);
    f("speedPrice", speedPrice);
    f("powerPrice", powerPrice);
    f("capacityPrice", capacityPrice);
}

void GamePlay::Awake() {
    RegisterInstance(instance, this);
    collectedHoney = 0;
    textIndex = 0;

    for (int i = 0; i < kPiles; ++i) {
        orders[static_cast<size_t>(i)].clear();
        getHoneyPositions[static_cast<size_t>(i)] = ChildOf(ChildOf(orderedHoneysParent.get(), i), 12);
    }
    if (indexOfHoney.size() < kPiles) indexOfHoney.resize(kPiles, 0);

    PlayerPrefs::SetInt("Beehive0", 1);
    PlayerPrefs::SetInt("General0", 1);
    PlayerPrefs::SetInt("Start2", 1);

    if (engine::Transform* parent = flowerParent.get()) {
        int k = 0;
        for (engine::Transform& patch : parent->children()) {
            flowers.emplace_back(patch.gameObject());
            if (IFlowerPatch::addTo) {
                IFlowerPatch& script = IFlowerPatch::addTo(patch.gameObject());
                script.Initialize();
                if (k == 4) script.SetLotuses();
            }
            ++k;
        }
    }
    if (engine::Transform* parent = beeParent.get())
        for (engine::Transform& b : parent->children()) bees.emplace_back(b.gameObject());

    speedLevel = Progress::Get("PlayerSpeed1");
    powerLevel = Progress::Get("PlayerPower1");
    capacityLevel = Progress::Get("PlayerCapacity1");
    SetNewPrices();
    if (IHud* ui = IHud::current) {
        ui->SetWorkerLevel(capacityLevel, powerLevel, speedLevel);
        ui->SetWorkerPrice(capacityPrice, powerPrice, speedPrice);
        if (Progress::Get("OpenedGrounds") > 1) ui->ShowUpgradeButton();
    }
    CheckGrass(false);
}

void GamePlay::OnDestroy() { UnregisterInstance(instance, this); }

void GamePlay::Update() { GetHoney(); }

void GamePlay::SetNewPrices() {
    // The power of two is truncated to an integer before the multiplication.
    auto price = [](int level) {
        // Level 1 costs 25, level 2 costs 50 and level 4 costs 25 * 8 = 200. The product fits a
        // 32-bit int up to level 27.
        return 25 * static_cast<int>(std::pow(2.0f, static_cast<float>(level - 1)));
    };
    speedPrice = price(speedLevel);
    powerPrice = price(powerLevel);
    capacityPrice = price(capacityLevel);
}

void GamePlay::SetLevel(int i) {
    ShowChild(trees, i);
    ShowChild(stones, i);
    ShowChild(planes, i);
    if (i != 6) {
        if (i == 1) {
            if (IRewardOffers* rewards = IRewardOffers::current) {
                rewards->ActivateLotusButton();
                rewards->ActivateWoodButton();
            }
            if (IHud* ui = IHud::current) {
                ui->ActivateLotus();
                ui->ActivateWood();
            }
        }
        ShowChild(worldShop, i);
    }
    ShowChild(openBeehive, i);
    ShowChild(borders, i);
    ShowChild(grounds, i);
}

bool GamePlay::AddBee(int index) {
    engine::Transform* holder = ChildOf(ChildOf(ChildOf(queensParent.get(), index), 2), 0);
    if (!holder || !bee) return false;
    beeParent = holder;
    engine::GameObject& made = gameObject().world().Instantiate(*bee, holder);
    if (auto* worker = made.GetComponent<IWorkerBee>()) worker->SetQueen(index);
    // The first worker bee of a run starts the wasp raids.
    if (bees.empty() && IRaids::current) IRaids::current->SetAttack2();
    bees.emplace_back(made);
    made.transform().SetLocalPosition({0, 0, 0});
    made.transform().SetLocalScale({0.06f, 0.06f, 0.06f});
    Ledger::SetBee(index);
    return true;
}

void GamePlay::AwakeBees() {
    for (auto& b : bees)
        if (IWorkerBee* worker = b ? b->GetComponent<IWorkerBee>() : nullptr) worker->Wake();
}

void GamePlay::CheckGrass(bool withAnim) {
    if (Progress::Get("Ground4") != 1 || !grassOfLotus) return;
    grassOfLotus->gameObject().SetActive(true);
    if (!withAnim) return;
    for (engine::Transform& leaf : grassOfLotus->children()) {
        leaf.SetLocalScale({0, 0, 0});
        engine::Tweens::LocalScale(leaf, {1, 1, 1}, 2);
    }
}

// ---- Honey piles ----

engine::GameObject& GamePlay::NewJar(Vector3 pos) {
    engine::GameObject& jar = gameObject().world().Instantiate(*honey);
    jar.transform().SetPosition(pos);
    jar.transform().SetRotation(engine::Quaternion(1, 0, 0, 0));
    if (honeyParent) jar.transform().SetParent(honeyParent.get(), true);
    jar.transform().SetLocalEulerAngles({-90, 0, 0});
    jar.transform().SetLocalScale(jar.transform().localScale * 2.0f);
    return jar;
}

Vector3 GamePlay::SlotPosition(int pile, int n) const {
    // For n = 60 the slot is child 60 mod 25 = 10 and the layer is 60 / 25 = 2, so the jar sits
    // 0.2 above that child. A missing child counts from the world origin.
    engine::Transform* slot = ChildOf(ChildOf(orderedHoneysParent.get(), pile), n % kSlotsPerLayer);
    Vector3 base = slot ? slot->position() : Vector3(0, 0, 0);
    return base + Vector3(0, 1, 0) * (0.1f * static_cast<float>(n / kSlotsPerLayer));
}

void GamePlay::CreateEnergy(Vector3 pos, engine::GameObject& currentHome) {
    int collected = Progress::Get("CollectedMoneys");
    if (collected <= 4) PlayerPrefs::SetInt("CollectedMoneys", collected + 1);
    int index = currentHome.transform().GetSiblingIndex();
    if (!honey || index < 0 || index >= kPiles) return;

    engine::GameObject& jar = NewJar(pos);
    size_t pile = static_cast<size_t>(index);
    orders[pile].emplace_back(jar);
    Vector3 target = SlotPosition(index, indexOfHoney[pile]);
    engine::Tweens::Jump(jar.transform(), target, 0.4f, 1, 0.5f);
    if (IHoneyJar::addTo) IHoneyJar::addTo(jar, false);
    indexOfHoney[pile] += 1;
}

void GamePlay::GetHoney() {
    if (!player) return;
    int pile = -1;
    for (int i = 0; i < kPiles; ++i) {
        engine::Transform* stand = getHoneyPositions[static_cast<size_t>(i)].get();
        // The loop does not stop at a match, so if two stands are within 0.3 the higher index
        // wins.
        if (stand && glm::distance(stand->position(), player->position()) < 0.3f) pile = i;
    }
    if (pile < 0) {
        // Stepping away restores the slow starting pace. honeyEachAdd is not touched here; it
        // falls back to 1 when a run meets an empty pile.
        receiveIntegral = 0.05f;
        getHoneyInterval = 0;
        return;
    }
    // A run may raise honeyEachAdd or reset it to 1, so it is read again before each run.
    for (int runs = 0; runs < honeyEachAdd; ++runs) AddHoneys(pile);
}

void GamePlay::AddHoneys(int indexOfPile) {
    auto& pile = orders[static_cast<size_t>(indexOfPile)];
    if (pile.empty()) {
        honeyEachAdd = 1;
        return;
    }
    getHoneyInterval += engine::Time::deltaTime;
    if (getHoneyInterval > receiveIntegral) {
        if (receiveIntegral > 0.005f) receiveIntegral -= 0.0015f;
        if (Progress::Get("MoneyCollected") == 0) PlayerPrefs::SetInt("MoneyCollected", 1);
        if (engine::GameObject* top = pile.back().get())
            if (auto* jar = top->GetComponent<IHoneyJar>()) jar->Jump();
        pile.pop_back();
        indexOfHoney[static_cast<size_t>(indexOfPile)] -= 1;
        getHoneyInterval = 0;
        SoundController::Play(Sound::Coin);
    }
    honeyEachAddTimer += engine::Time::deltaTime;
    if (honeyEachAddTimer > 1.5f) {
        honeyEachAdd += 1;
        honeyEachAddTimer = 0;
    }
}

// ---- Payment effects and loose jars ----

void GamePlay::Pay(Vector3 stuffPos) { FlyItem(energies, stuffPos); }
void GamePlay::PayWood(Vector3 stuffPos) { FlyItem(woods, stuffPos); }
void GamePlay::PayLotusLeaf(Vector3 stuffPos) { FlyItem(lotusleafs, stuffPos); }

void GamePlay::FlyItem(std::vector<engine::Ref<engine::GameObject>>& pool, Vector3 stuffPos) {
    // A log or leaf pool shorter than the coin pool leaves the cursor's slot empty: no item flies
    // for that tick, but the shared cursor still moves on.
    bool inPool = energyIndex >= 0 && energyIndex < static_cast<int>(pool.size());
    engine::GameObject* item = inPool ? pool[static_cast<size_t>(energyIndex)].get() : nullptr;
    if (item) {
        engine::Transform& t = item->transform();
        // A reused item still in flight starts over.
        engine::Tweens::Kill(t);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalEulerAngles({-90, 0, 0});
        item->SetActive(true);
        auto randomAngles = [] {
            // Braces fix the order of the three draws, so seeded runs replay alike on any compiler.
            return Vector3{engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f),
                           engine::Random::Range(0.0f, 360.0f)};
        };
        engine::Tweens::LocalRotate(t, randomAngles(), 0.4f);
        float rise = engine::Random::Range(0.0f, 1.0f);
        Vector3 spread{engine::Random::Range(0.0f, 1.0f), 0, engine::Random::Range(0.0f, 1.0f)};
        Vector3 pop = Vector3(0, 1, 0) * rise + FlatDirection({0, 0, 0}, spread);
        engine::Ref<engine::GameObject> ref(item);
        engine::Tweens::LocalMove(t, pop, 0.4f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([ref, stuffPos, randomAngles] {
                if (!ref) return;
                engine::Transform& tr = ref->transform();
                engine::Tweens::LocalRotate(tr, randomAngles(), 0.4f);
                engine::Tweens::Move(tr, stuffPos, 0.4f).SetEase(engine::Ease::OutBack).OnComplete([ref] {
                    if (ref) ref->SetActive(false);
                });
            });
    }
    energyIndex += 1;
    if (energyIndex >= static_cast<int>(energies.size())) energyIndex = 0;
    if (item && item->transform().childCount() > 0) item->transform().GetChild(0).SetLocalScale({1, 1, 1});
}

void GamePlay::CreateEnergy2(Vector3 pos) {
    if (!honey) return;
    engine::GameObject& jar = NewJar(pos);
    Vector3 direction =
        FlatDirection({0, 0, 0}, {engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f)});
    Vector3 target = pos + direction * 0.25f + Vector3(0, 1, 0) * 0.1f;
    engine::Ref<engine::GameObject> ref(jar);
    engine::Tweens::Jump(jar.transform(), target, 0.4f, 1, 0.5f).OnComplete([ref] {
        if (!ref) return;
        // Loose jars wait on the ground until the player comes within reach.
        if (IHoneyJar::addTo) IHoneyJar::addTo(*ref, true);
    });
}

// ---- Worker-bee upgrades ----

void GamePlay::UpgradeWorkers(int price, const std::string& key, std::function<void()> effect) {
    if (Ledger::moneyAmount >= price) {
        // The price and the level are stored together: a kill keeps both or neither.
        PlayerPrefs::Batch together;
        effect();
        Ledger::DecreaseEnergy(price);
        AfterWorkerUpgrade(key);
    } else if (PublisherSdk::IsRewardedReady()) {
        engine::Ref<GamePlay> self(this);
        PublisherSdk::ShowRewarded([self, key, effect] {
            if (!self) return;
            if (IAdBreakMeter::current) IAdBreakMeter::current->ResetFill();
            effect();
            self->AfterWorkerUpgrade(key);
        });
    }
}

void GamePlay::AfterWorkerUpgrade(const std::string& key) {
    Progress::Add(key, 1);
    SetNewPrices();
    if (IHud* ui = IHud::current) {
        ui->SetWorkerLevel(capacityLevel, powerLevel, speedLevel);
        ui->SetWorkerPrice(capacityPrice, powerPrice, speedPrice);
        ui->CheckButtons();
    }
}

namespace {

void UpgradeEach(std::vector<engine::Ref<engine::GameObject>>& bees, float speed, int capacity,
                 float collectSpeed) {
    for (auto& b : bees)
        if (IWorkerBee* bee = b ? b->GetComponent<IWorkerBee>() : nullptr)
            bee->Upgrade(speed, capacity, collectSpeed);
}

}  // namespace

void GamePlay::UpgradeSpeed() {
    UpgradeWorkers(speedPrice, "PlayerSpeed1", [this] {
        UpgradeEach(bees, 0.1f, 0, 0);
        speedLevel += 1;
    });
}

void GamePlay::UpgradeCapacity() {
    UpgradeWorkers(capacityPrice, "PlayerCapacity1", [this] {
        UpgradeEach(bees, 0, 1, 0);
        capacityLevel += 1;
    });
}

void GamePlay::UpgradePower() {
    UpgradeWorkers(powerPrice, "PlayerPower1", [this] {
        UpgradeEach(bees, 0, 0, 0.2f);
        powerLevel += 1;
    });
}

HIVE_COMPONENT(GamePlay)

}  // namespace game
