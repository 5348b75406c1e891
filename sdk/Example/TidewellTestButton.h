// Binds a button of the SDK test panel to one of the panel's handlers by name, as the scene
// says: "Ads_ShowIS", "Events_ClearStage" with its stage number, ...
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/Example/TidewellTestScript.h"

namespace sdk {

class TidewellTestButton : public engine::Component {
public:
    engine::Ref<TidewellTestScript> panel;
    std::string handler;
    int stageNum = 0;

    void Reflect(engine::Fields& f) override;
    void Start() override;
};

}  // namespace sdk
