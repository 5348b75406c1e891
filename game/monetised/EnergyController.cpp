// The ad-break meter's bar and its restart.
#include "game/monetised/EnergyController.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

void EnergyController::Reflect(engine::Fields& f) {
    f("fillRect", fillRect);
    f("startDeltaSize", startDeltaSize);
}

void EnergyController::Awake() {
    if (!instance) instance = this;
    if (fillRect) startDeltaSize = fillRect->sizeDelta;
}

void EnergyController::Start() { ResetFill(); }

void EnergyController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EnergyController::ResetFill() {
    if (!fillRect) return;
    fillRect->sizeDelta = startDeltaSize;
    fillTween.Kill();
    engine::Ref<EnergyController> self(this);
    fillTween = engine::Tweens::Size(*fillRect, {20, startDeltaSize.y}, 61).OnComplete([self] {
        if (self) self->OpenPowerPanel();
    });
}

void EnergyController::OpenPowerPanel() {}

HIVE_COMPONENT(EnergyController)

}  // namespace game
