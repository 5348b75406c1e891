// The finger hints: a pulsing finger over a highlighted copy of a button, with the game frozen
// until that copy is pressed. One for the arena button, one for the upgrade button, each shown
// once per install.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "engine/ui/RectTransform.h"

namespace game {

class FingerTutorial : public engine::Component {
public:
    static inline engine::WorldLocal<FingerTutorial*> Instance{nullptr};

    engine::Ref<engine::RectTransform> _fingerUI;   // its parent is the dimming overlay
    engine::Ref<engine::RectTransform> _BattleUI;   // highlighted copy of the arena button
    engine::Ref<engine::RectTransform> _UpgradeUI;  // highlighted copy of the upgrade button
    float _minScale = 0.8f, _maxScale = 1.1f;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The arena button's first reveal.
    void ActivateBattle();
    // The second ground was bought.
    void ActivateUpgrade();
    void OnClickBattle();
    void OnClickUpgrade();

private:
    void Activate(const std::string& key, engine::RectTransform* highlighted);
    void SetFinger(engine::RectTransform& target);
    void Pulse();
    void Close(engine::RectTransform* highlighted);
    engine::GameObject* Overlay() const;
};

}  // namespace game
