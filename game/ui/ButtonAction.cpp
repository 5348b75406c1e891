// The table of button operations by name.
#include "game/ui/ButtonAction.h"

#include <functional>
#include <map>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/arena/ArenaEnemiesController.h"
#include "game/arena/FingerTutorial.h"
#include "game/core/GamePlay.h"
#include "game/monetised/EnergyController.h"
#include "game/player/PlayerMotionController.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Turns a "Class.Operation" string into a call on one of the game's singletons, so a button can be
// wired by text alone. Start gives the Button on the same object a listener that passes the stored
// name to Run, which looks it up in Table and calls the entry found. On makes those entries by
// pairing a singleton's instance variable with a member function. The singleton is read at the
// moment of the press, and the press does nothing while there is none.
template <class T>
std::function<void()> On(const engine::WorldLocal<T*>& instance, void (T::*operation)()) {
    // Captured by reference because the table may be built before the singleton registers; a
    // pointer copied at that time would stay null. The variables passed in are static members, so
    // the reference stays valid.
    return [&instance, operation] {
        if (T* target = instance) (target->*operation)();
    };
}

const std::map<std::string, std::function<void()>>& Table() {
    // Built on the first lookup and then kept. A new operation needs an entry here, and its key
    // must equal the button's text exactly, case included.
    static const std::map<std::string, std::function<void()>> table = {
        {"UIManager.OnClickSettings", On(UIManager::instance, &UIManager::OnClickSettings)},
        {"UIManager.OnClickClose", On(UIManager::instance, &UIManager::OnClickClose)},
        {"UIManager.OnClickSound", On(UIManager::instance, &UIManager::OnClickSound)},
        {"UIManager.OnClickHaptic", On(UIManager::instance, &UIManager::OnClickHaptic)},
        {"UIManager.UpgradeShopClick", On(UIManager::instance, &UIManager::UpgradeShopClick)},
        {"UIManager.CloseUpgradeClick", On(UIManager::instance, &UIManager::CloseUpgradeClick)},
        {"UIManager.PlayerPanelClick", On(UIManager::instance, &UIManager::PlayerPanelClick)},
        {"UIManager.WorkerPanelClick", On(UIManager::instance, &UIManager::WorkerPanelClick)},
        {"UIManager.DisableTutorial", On(UIManager::instance, &UIManager::DisableTutorial)},
        {"PlayerMotionController.UpgradeSpeed",
         On(PlayerMotionController::instance, &PlayerMotionController::UpgradeSpeed)},
        {"PlayerMotionController.UpgradeCapacity",
         On(PlayerMotionController::instance, &PlayerMotionController::UpgradeCapacity)},
        {"PlayerMotionController.UpgradePower",
         On(PlayerMotionController::instance, &PlayerMotionController::UpgradePower)},
        {"PlayerMotionController.UpgradeAttack",
         On(PlayerMotionController::instance, &PlayerMotionController::UpgradeAttack)},
        {"GamePlay.UpgradeSpeed", On(GamePlay::instance, &GamePlay::UpgradeSpeed)},
        {"GamePlay.UpgradeCapacity", On(GamePlay::instance, &GamePlay::UpgradeCapacity)},
        {"GamePlay.UpgradePower", On(GamePlay::instance, &GamePlay::UpgradePower)},
        {"EnergyController.ClosePowerPanel",
         On(EnergyController::instance, &EnergyController::ClosePowerPanel)},
        {"ArenaEnemiesController.StartBonusLevel",
         On(ArenaEnemiesController::Instance, &ArenaEnemiesController::StartBonusLevel)},
        {"ArenaEnemiesController.OnClickEnd",
         On(ArenaEnemiesController::Instance, &ArenaEnemiesController::OnClickEnd)},
        {"FingerTutorial.OnClickBattle", On(FingerTutorial::Instance, &FingerTutorial::OnClickBattle)},
        {"FingerTutorial.OnClickUpgrade", On(FingerTutorial::Instance, &FingerTutorial::OnClickUpgrade)},
    };
    return table;
}

}  // namespace

void ButtonAction::Reflect(engine::Fields& f) { f("call", call); }

void ButtonAction::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    // The listener holds its own copy of the name, so it does not reach back into this component,
    // and a later change to call has no effect on it.
    std::string name = call;
    button->AddListener([name] { Run(name); });
}

// True means the name was found, even if its singleton was absent and nothing ran.
bool ButtonAction::Run(const std::string& call) {
    auto it = Table().find(call);
    if (it == Table().end()) return false;
    it->second();
    return true;
}

bool ButtonAction::Knows(const std::string& call) { return Table().count(call) > 0; }

std::vector<std::string> ButtonAction::Calls() {
    std::vector<std::string> out;
    // The map keeps its keys sorted, so the names come out in alphabetical order.
    for (auto& [name, _] : Table()) out.push_back(name);
    return out;
}

HIVE_COMPONENT(ButtonAction)

}  // namespace game
