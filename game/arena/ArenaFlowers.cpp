// The arena field's planting.
#include "game/arena/ArenaFlowers.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tweens.h"
#include "engine/render/MeshRenderer.h"
#include "game/arena/FlowerInfo.h"
#include "game/arena/PlaceController.h"
#include "game/arena/RandomOrder.h"
#include "game/core/Ledger.h"
#include "game/core/Singleton.h"

namespace game {

// Keeps the arena field in flower by reusing the scene's flower objects: an inactive flower is
// free to plant, and a place is free while its IsEmpty is true. Start gathers both sets; Planting
// then takes a flower and a place each second and links them through FlowerInfo, so that whoever
// picks the flower can free the place. PlantFlowers needs Start to have run, as the lists are
// empty before. The loop ends when UIManager::IsBonusLevel goes false.
void ArenaFlowers::Reflect(engine::Fields& f) {
    f("_flowersParent", _flowersParent);
    f("_placesParent", _placesParent);
    f("_flowerMaterials", _flowerMaterials);
}

void ArenaFlowers::Awake() { RegisterInstance(Instance, this); }

void ArenaFlowers::OnDestroy() { UnregisterInstance(Instance, this); }

void ArenaFlowers::Start() {
    _places.clear();
    _flowers.clear();
    if (_placesParent)
        for (engine::Transform& place : _placesParent->children()) _places.emplace_back(place);
    if (_flowersParent)
        for (engine::Transform& flower : _flowersParent->children())
            _flowers.emplace_back(flower.gameObject());
    // Flowers are shuffled only here, and GetActiveFlower then takes the first inactive one in
    // this order. Places are shuffled again at each pick.
    RandomOrder(_places);
    RandomOrder(_flowers);
    for (auto& place : _places) {
        auto* controller = place->gameObject().GetComponent<PlaceController>();
        if (!controller) controller = &place->gameObject().AddComponent<PlaceController>();
        controller->Set(true);
    }
    for (auto& flower : _flowers)
        if (!flower->GetComponent<FlowerInfo>()) flower->AddComponent<FlowerInfo>();
}

void ArenaFlowers::PlantFlowers() {
    // A match begun within a tick of the last one's end would find that planting still running
    // (it never saw the match end): it stops here with its flowers, so one planting runs at a time.
    if (planting_) {
        // Stopping the routine skips the Clear at its end, so the field is cleared here instead.
        StopAllRoutines();
        Clear();
    }
    StartRoutine(Planting());
}

void ArenaFlowers::StartFlowers() { PlantFlowers(); }

engine::Routine ArenaFlowers::Planting() {
    planting_ = true;
    while (true) {
        ActivateFlower(GetActiveFlower());
        co_await engine::Seconds{1};
        if (!Ledger::IsBonusLevel) break;
    }
    Clear();
    planting_ = false;
}

void ArenaFlowers::Clear() {
    for (auto& flower : _flowers) {
        if (!flower) continue;
        flower->SetActive(false);
        // Flowers picked earlier still hold their last place; freeing it again is right because
        // the whole field is emptied.
        if (auto* info = flower->GetComponent<FlowerInfo>(); info && info->place) info->place->Set(true);
    }
}

engine::Transform* ArenaFlowers::GetRandomPlace() const {
    if (!_placesParent || _placesParent->childCount() == 0) return nullptr;
    return &_placesParent->GetChild(engine::Random::Range(0, _placesParent->childCount()));
}

engine::GameObject* ArenaFlowers::GetActiveFlower() const {
    for (auto& flower : _flowers)
        if (flower && !flower->activeSelf()) return flower.get();
    return nullptr;
}

PlaceController* ArenaFlowers::GetActivePlace() {
    RandomOrder(_places);
    for (auto& place : _places) {
        auto* controller = place ? place->gameObject().GetComponent<PlaceController>() : nullptr;
        if (controller && controller->IsEmpty) {
            // Taken before it is returned, so the next call cannot hand it out again.
            controller->Set(false);
            return controller;
        }
    }
    return nullptr;
}

void ArenaFlowers::ActivateFlower(engine::GameObject* flower) {
    if (!flower) return;
    engine::Log::Info("Arena flower " + flower->name);
    if (auto* renderer = flower->GetComponent<engine::MeshRenderer>();
        renderer && !_flowerMaterials.empty()) {
        const engine::Color& petal =
            _flowerMaterials[engine::Random::Range(0, static_cast<int>(_flowerMaterials.size()))];
        if (auto& slots = renderer->materials(); slots.size() > 2) slots[2].SetColor("_BaseColor", petal);
    }
    auto* info = flower->GetComponent<FlowerInfo>();
    if (!info) info = &flower->AddComponent<FlowerInfo>();
    info->CanCollect = false;
    flower->SetActive(true);
    engine::Tweens::Kill(flower->transform());
    flower->transform().SetLocalScale({0, 0, 0});
    engine::Ref<FlowerInfo> grown(info);
    engine::Tweens::LocalScale(flower->transform(), {1, 1, 1}, 0.5f).OnComplete([grown] {
        if (grown) grown->CanCollect = true;
    });
    PlaceController* place = GetActivePlace();
    info->place = place;
    if (place) flower->transform().SetPosition(place->transform().position());
}

HIVE_COMPONENT(ArenaFlowers)

}  // namespace game
