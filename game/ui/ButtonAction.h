// Binds a button to one of the game's button operations by name, as the scene says (the scene
// format has no click listeners of its own): "UIManager.OnClickSettings",
// "PlayerMotionController.UpgradeSpeed", "GamePlay.UpgradePower", ...
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace game {

class ButtonAction : public engine::Component {
public:
    std::string call;  // "Class.Operation"

    void Reflect(engine::Fields& f) override;
    void Start() override;

    // Runs a named operation on the registered singleton; false for a name it does not know.
    static bool Run(const std::string& call);
    static bool Knows(const std::string& call);
    static std::vector<std::string> Calls();
};

}  // namespace game
