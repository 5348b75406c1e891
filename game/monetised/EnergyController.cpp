// The ad-break meter's countdown, panel and thank-you.
#include "game/monetised/EnergyController.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/GamePlay.h"
#include "game/core/Ledger.h"
#include "game/core/PlayerBee.h"
#include "game/core/PublisherSdk.h"
#include "game/core/Singleton.h"

namespace game {

// Counts down to an ad break with a tween on the bar's size. When the tween completes,
// OpenPowerPanel shows the panel and stops time; ClosePowerPanel asks for the interstitial,
// restarts the bar and lets time run again. Awake stores the bar's full size, which ResetFill
// needs, so it has to come before Start. The first component to wake becomes the shared instance
// through which RewardScript restarts the bar.
void EnergyController::Reflect(engine::Fields& f) {
    f("powerPanel", powerPanel);
    f("fillRect", fillRect);
    f("startDeltaSize", startDeltaSize);
}

void EnergyController::Awake() {
    RegisterInstance(instance, this);
    RegisterInstance(IAdBreakMeter::current, this);
    if (fillRect) startDeltaSize = fillRect->sizeDelta;
}

void EnergyController::Start() { ResetFill(); }

void EnergyController::OnDestroy() {
    UnregisterInstance(instance, this);
    UnregisterInstance(IAdBreakMeter::current, this);
}

void EnergyController::ResetFill() {
    if (!fillRect) return;
    fillRect->SetSizeDelta(startDeltaSize);
    fillTween.Kill();
    engine::Ref<EnergyController> self(this);
    fillTween = engine::Tweens::Size(*fillRect, {20, startDeltaSize.y}, 61).OnComplete([self] {
        if (self) self->OpenPowerPanel();
    });
    // A rewarded ad watched during an arena match refills the hidden bar; it runs again when the
    // match ends.
    if (paused_) fillTween.Pause();
}

void EnergyController::PauseFill() {
    if (fillRect)
        if (engine::Transform* frame = fillRect->transform().parent()) frame->gameObject().SetActive(false);
    paused_ = true;
    fillTween.Pause();
}

void EnergyController::ContinueFill() {
    if (fillRect)
        if (engine::Transform* frame = fillRect->transform().parent()) frame->gameObject().SetActive(true);
    paused_ = false;
    fillTween.Play();
}

void EnergyController::OpenPowerPanel() {
    ShowPanel(true);
    engine::Time::timeScale = 0;
}

void EnergyController::ClosePowerPanel() {
    // The handler is there for this one attempt only: OnBeforeInterstitial is raised inside the
    // show call, and only when an interstitial is really shown.
    engine::Ref<EnergyController> self(this);
    sdk::EventToken thanks = PublisherSdk::OnBeforeInterstitial().Add([self] {
        if (self) self->ShowPlayOn();
    });
    PublisherSdk::ShowInterstitial();
    PublisherSdk::OnBeforeInterstitial().Remove(thanks);
    ResetFill();
    ShowPanel(false);
    if (!Ledger::tutorialShowing) engine::Time::timeScale = 1;
}

void EnergyController::ShowPlayOn() {
    if (PublisherSdk::IsPlayOnReady()) PublisherSdk::ShowPlayOn();
    GamePlay* director = GamePlay::instance;
    PlayerBee* player = PlayerBee::current;
    if (!director || !player) return;
    for (int i = 0; i < 5; ++i) director->CreateEnergy2(player->transform().position());
}

void EnergyController::ShowPanel(bool shown) {
    if (!powerPanel) return;
    powerPanel->SetActive(shown);
    if (engine::Transform* parent = powerPanel->transform().parent()) parent->gameObject().SetActive(shown);
}

HIVE_COMPONENT(EnergyController)

}  // namespace game
