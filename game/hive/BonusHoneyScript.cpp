// The bonus honey pot.
#include "game/hive/BonusHoneyScript.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "game/core/GamePlay.h"
#include "game/core/PlayerBee.h"
#include "game/core/Progress.h"
#include "game/core/SoundController.h"

namespace game {

// Polls the player's distance each frame until it drops below 0.2 units, then spends the pot once:
// a sound, confetti, the jars and a PlayerPrefs flag of 1 under the object's name. Start reads the
// same flag and hides a pot that was spent earlier, so two pots with the same name would share one
// fate.
void BonusHoneyScript::Reflect(engine::Fields& f) { f("used", used); }

void BonusHoneyScript::Start() {
    used = false;
    if (Progress::Get(gameObject().name) == 1) gameObject().SetActive(false);
}

void BonusHoneyScript::Update() {
    if (used) return;
    PlayerBee* player = PlayerBee::current;
    if (!player) return;
    engine::Vector3 pot = transform().position();
    if (glm::distance(player->transform().position(), pot) >= 0.2f) return;
    SoundController::Play(Sound::Bonus);
    used = true;
    GamePlay* director = GamePlay::instance;
    if (director && director->confettiParticle) {
        director->confettiParticle->transform().SetPosition(pot + engine::Vector3(0, 1, 0) * 0.25f);
        director->confettiParticle->Play();
    }
    if (director)
        for (int i = 0; i < kJars; ++i) director->CreateEnergy2(pot);
    engine::PlayerPrefs::SetInt(gameObject().name, 1);
    gameObject().SetActive(false);
}

HIVE_COMPONENT(BonusHoneyScript)

}  // namespace game
