// The finger hints over the arena and upgrade buttons.
#include "game/arena/FingerTutorial.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/Progress.h"
#include "game/core/Singleton.h"

namespace game {

using engine::PlayerPrefs;

// Shows a one-time finger hint over a button and freezes the game until it is closed. Activate
// checks a saved key per hint, SetFinger places the finger, stops game time and fades it in, and
// Pulse then restarts itself through tween callbacks. Close undoes all of this. Both hints share
// one finger and one overlay, so they are meant to follow each other, not overlap.
void FingerTutorial::Reflect(engine::Fields& f) {
    f("_fingerUI", _fingerUI);
    f("_BattleUI", _BattleUI);
    f("_UpgradeUI", _UpgradeUI);
    f("_minScale", _minScale);
    f("_maxScale", _maxScale);
}

void FingerTutorial::Awake() { RegisterInstance(Instance, this); }

void FingerTutorial::OnDestroy() { UnregisterInstance(Instance, this); }

void FingerTutorial::ActivateBattle() { Activate("FingerBattle", _BattleUI.get()); }
void FingerTutorial::ActivateUpgrade() { Activate("FingerUpgrade", _UpgradeUI.get()); }
void FingerTutorial::OnClickBattle() { Close(_BattleUI.get()); }
void FingerTutorial::OnClickUpgrade() { Close(_UpgradeUI.get()); }

void FingerTutorial::Activate(const std::string& key, engine::RectTransform* highlighted) {
    if (Progress::Get(key) == 1) return;
    PlayerPrefs::SetInt(key, 1);
    if (!highlighted) return;
    SetFinger(*highlighted);
    highlighted->gameObject().SetActive(true);
}

engine::GameObject* FingerTutorial::Overlay() const {
    if (!_fingerUI) return nullptr;
    engine::Transform* parent = _fingerUI->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void FingerTutorial::SetFinger(engine::RectTransform& target) {
    if (engine::GameObject* overlay = Overlay()) overlay->SetActive(true);
    if (_fingerUI) {
        _fingerUI->SetScreenPosition(target.ScreenPosition());
        _fingerUI->transform().SetLocalScale({_minScale, _minScale, _minScale});
    }
    engine::Time::timeScale = 0;
    if (!_fingerUI) return;
    engine::Ref<FingerTutorial> self(this);
    auto pulse = [self] {
        if (self) self->Pulse();
    };
    if (auto* image = _fingerUI->gameObject().GetComponent<engine::Image>()) {
        image->color = {1, 1, 1, 0};
        engine::Tweens::Fade(*image, 1, 0.5f).SetRealTime().OnComplete(pulse);
    } else {
        pulse();
    }
}

// Out to the largest scale and back, on real time, for as long as the finger is shown.
void FingerTutorial::Pulse() {
    // Tested at the start of each beat, which ends the chain once the finger is hidden. A beat
    // lasts one second, by default from 0.8 to 1.1 and back.
    if (!_fingerUI || !_fingerUI->gameObject().activeInHierarchy()) return;
    engine::Ref<FingerTutorial> self(this);
    engine::Transform& finger = _fingerUI->transform();
    engine::Tweens::LocalScale(finger, {_maxScale, _maxScale, _maxScale}, 0.5f)
        .SetEase(engine::Ease::OutQuad)
        .SetRealTime()
        .OnComplete([self] {
            // The component or the finger may have gone during the half second of growth.
            if (!self || !self->_fingerUI) return;
            float s = self->_minScale;
            engine::Tweens::LocalScale(self->_fingerUI->transform(), {s, s, s}, 0.5f)
                .SetEase(engine::Ease::InQuad)
                .SetRealTime()
                .OnComplete([self] {
                    if (self) self->Pulse();
                });
        });
}

void FingerTutorial::Close(engine::RectTransform* highlighted) {
    // Done without any condition, since SetFinger stops the time even when there is no finger to
    // show.
    engine::Time::timeScale = 1;
    if (highlighted) highlighted->gameObject().SetActive(false);
    if (engine::GameObject* overlay = Overlay()) overlay->SetActive(false);
    // The pulse ends with the finger; a later hint starts its own.
    if (_fingerUI) engine::Tweens::Kill(_fingerUI->transform());
}

HIVE_COMPONENT(FingerTutorial)

}  // namespace game
