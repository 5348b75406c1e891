// The arena field: a fixed set of flowers reused on a set of places. During a match one flower a
// second grows on a free place in a random colour; the end of the match clears the field.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WorldLocal.h"

namespace game {

class PlaceController;

class ArenaFlowers : public engine::Component {
public:
    static inline engine::WorldLocal<ArenaFlowers*> Instance{nullptr};

    engine::Ref<engine::Transform> _flowersParent, _placesParent;
    std::vector<engine::Ref<engine::GameObject>> _flowers;
    std::vector<engine::Ref<engine::Transform>> _places;
    std::vector<engine::Color> _flowerMaterials;  // petal colours, put into slot 2

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plants a flower a second for as long as the arena match runs, then clears the field. A
    // planting still running from the match before ends first, taking its flowers with it.
    void PlantFlowers();
    void StartFlowers();
    // Any place of the field, flower or not.
    engine::Transform* GetRandomPlace() const;
    // The first inactive flower; none when all are out.
    engine::GameObject* GetActiveFlower() const;
    // A free place, taken; none when every place is taken.
    PlaceController* GetActivePlace();
    void ActivateFlower(engine::GameObject* flower);

private:
    engine::Routine Planting();
    void Clear();

    bool planting_ = false;
};

}  // namespace game
