// A purchase plot. Holds the plot's fields, its trigger contact and, at set-up, the restore of
// bought hives and grounds that the honey road needs (hive 0 is bought at every launch). Paying,
// the price label, the other kinds and the opening sequences come with the purchase plots.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace game {

class ShopPlane : public engine::Component {
public:
    enum Kind { WorkerBee = 0, Hive = 1, WorldGate = 2, Boost = 3, Ground = 4, Queen = 5, General = 6, Fighter = 7 };

    bool touching = false;
    float payInterval = 0;
    int price = 0;
    int payedCoins = 0;
    int receivedCoins = 0;
    engine::Ref<engine::Text> amountText;
    int acceleration = 1;
    bool isWood = false;
    bool isLotus = false;
    int id = 0;
    bool completed = false;
    engine::Ref<ShopPlane> neighbour;
    std::string valueImage;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The stored purchase of a hive or ground plot, shown again after a restart.
    void RestoreHive();
    void RestoreGround();
};

}  // namespace game
