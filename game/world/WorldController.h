// The tutorial sequencer: one-time hint cards (flower, honey, fighter bee, wood, bear, arena),
// each remembered by its progress key once triggered. A card freezes the game until the overlay's
// dismissal; camera hints first fly the camera to what they explain.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WorldLocal.h"

namespace game {

class WorldController : public engine::Component {
public:
    static inline engine::WorldLocal<WorldController*> instance{nullptr};
    // Game seconds between a camera hint's trigger and its card, and a card's stay after dismissal.
    static constexpr float kCardDelay = 1, kCardStay = 3;

    engine::Ref<engine::GameObject> openNewWorldText;  // hidden after the first raid; fighter hint's target
    engine::Ref<engine::GameObject> old;               // the plot whose label waits for the first raid
    engine::Ref<engine::GameObject> warriorBeeUI, woodTutorialUI, bearTutorialUI, IOTutorialUI;
    engine::Ref<engine::GameObject> flowerTutorial, honeyTutorial;
    engine::Ref<engine::Transform> wood, bear;  // camera targets of the wood and bear hints

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The fighter-bee hint and the label of `old`, by whether the first raid has happened; b shows
    // the label (the raid's own call).
    void CheckActivity(bool b);
    void FlowerTutorial();
    void HoneyTutorial();
    void WarriorTurorial();
    void CheckWood();
    void CheckBear();
    // The arena hint, at the start of the arena bonus level.
    void CheckIO();
    // Shows a card 1 s after the call and freezes the game; hides it 3 s of game time after the
    // dismissal lets time run again.
    static engine::Routine SetCameraAnim(engine::Ref<engine::GameObject> card);

private:
    // Writes the key and returns true the first time; false once the hint has fired.
    static bool FirstTime(const std::string& key);
    static void ShowCard(engine::GameObject& card);
    void ImmediateHint(const std::string& key, engine::GameObject* card);
    void CameraHint(engine::Transform* target, engine::Ref<engine::GameObject> card);
};

}  // namespace game
