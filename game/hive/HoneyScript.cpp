// Honey jar flights and loose-jar pick-up.
#include "game/hive/HoneyScript.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/core/FlatDirection.h"
#include "game/core/GamePlay.h"
#include "game/core/Ledger.h"
#include "game/core/PlayerBee.h"

namespace game {

using engine::Vector3;

namespace {
// Sends a jar into the player's box in two tween legs, a short hop and then a flight to the box's
// centre, and pays out on landing. Jump starts this for pile jars, Update for loose ones once the
// player is within 1 unit; fromEnemy decides which of the two applies. Both end in Fly, which
// clears the onGround flag they test, so a jar in flight is not started again.
Vector3 RandomAngles() {
    return {engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f),
            engine::Random::Range(0.0f, 360.0f)};
}
}  // namespace

void HoneyScript::Reflect(engine::Fields& f) {
    f("boxHolder", boxHolder);
    f("onGround", onGround_);
    f("fromEnemy", fromEnemy_);
}

void HoneyScript::Awake() {
    if (GamePlay::instance) boxHolder = GamePlay::instance->boxHolder;
    Settle();  // the reflected fields are in place by now
}

void HoneyScript::SetFromEnemy(bool loose) {
    fromEnemy_ = loose;
    Settle();
}

void HoneyScript::Jump() {
    if (fromEnemy || !onGround) return;
    GamePlay* director = GamePlay::instance;
    if (!director || !director->player) return;
    Fly(0.3f, 0.3f, engine::Ease::OutQuad, director->player->position());
}

void HoneyScript::Update() {
    if (!fromEnemy || !onGround) return;
    PlayerBee* player = PlayerBee::current;
    if (!player) return;
    Vector3 p = player->transform().position();
    if (glm::distance(p, LyingPosition()) < 1.0f) Fly(0.5f, 0.4f, engine::Ease::OutBack, p);
}

Vector3 HoneyScript::LyingPosition() {
    const engine::Transform& t = transform();
    if (!lying_.known || lying_.parent != t.parent() || !engine::SameBits(lying_.local, t.localPosition))
        lying_ = {t.parent(), t.localPosition, t.position(), true};
    return lying_.world;
}

void HoneyScript::Fly(float firstLeg, float secondLeg, engine::Ease ease, Vector3 playerPosition) {
    engine::Transform& t = transform();
    engine::Tweens::Kill(t);
    onGround_ = false;
    Settle();
    if (boxHolder) t.SetParent(boxHolder.get(), true);
    t.SetLocalEulerAngles({-90, 0, 0});
    t.SetLocalScale({10, 10, 10});
    GamePlay::collectedHoney += 1;

    // A small hop away from the player, then into the centre of the box.
    Vector3 away = t.position() - FlatDirection(t.position(), playerPosition) / 15.0f;
    engine::Tweens::LocalRotate(t, RandomAngles(), firstLeg);
    engine::Ref<engine::GameObject> jar(gameObject());
    engine::Tweens::Move(t, away, firstLeg).SetEase(ease).OnComplete([jar, secondLeg, ease] {
        if (!jar) return;
        engine::Transform& tr = jar->transform();
        engine::Tweens::LocalRotate(tr, RandomAngles(), secondLeg);
        engine::Tweens::LocalMove(tr, {0, 0, 0}, secondLeg).SetEase(ease).OnComplete([jar] {
            if (!jar) return;
            Ledger::DecreaseEnergy(-1);
            jar->world().Destroy(*jar);
        });
    });
}

HIVE_COMPONENT(HoneyScript)

[[maybe_unused]] static const bool hiveHoneyJarMaker = [] {
    IHoneyJar::addTo = [](engine::GameObject& jar, bool loose) -> IHoneyJar& {
        auto& script = jar.AddComponent<HoneyScript>();
        if (loose) script.SetFromEnemy(true);
        return script;
    };
    return true;
}();

}  // namespace game
