// Purchase plot contact and the restore of bought hives and grounds.
#include "game/world/ShopPlane.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "game/core/GamePlay.h"
#include "game/hive/FlowerScript.h"

namespace game {

using engine::PlayerPrefs;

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

void ShopPlane::Start() {
    completed = false;
    if (id == Hive) RestoreHive();
    if (id == Ground) RestoreGround();
}

void ShopPlane::RestoreHive() {
    engine::Transform* parent = transform().parent();
    GamePlay* director = GamePlay::instance;
    if (!parent || !director) return;
    int n = parent->GetSiblingIndex();
    if (PlayerPrefs::GetInt("Beehive" + std::to_string(n)) != 1) return;
    engine::Transform* hives = director->beeHiveParent.get();
    if (hives && n < hives->childCount()) {
        engine::GameObject& hive = hives->GetChild(n).gameObject();
        hive.SetActive(true);
        director->homes.emplace_back(hive);
    }
    engine::Transform* queens = director->openQueens.get();
    if (queens && n < queens->childCount()) queens->GetChild(n).gameObject().SetActive(true);
    gameObject().SetActive(false);
}

void ShopPlane::RestoreGround() {
    GamePlay* director = GamePlay::instance;
    int n = transform().GetSiblingIndex();
    if (!director || PlayerPrefs::GetInt("Ground" + std::to_string(n)) != 1) return;
    if (n < static_cast<int>(director->flowers.size()))
        if (engine::GameObject* ground = director->flowers[static_cast<size_t>(n)].get()) {
            ground->SetActive(true);
            if (auto* patch = ground->GetComponent<FlowerScript>()) patch->isAvailable = true;
        }
    SetEnabled(false);
    gameObject().SetActive(false);
}

void ShopPlane::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    payInterval = 0;
    touching = true;
}

void ShopPlane::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) touching = false;
}

HIVE_COMPONENT(ShopPlane)

}  // namespace game
