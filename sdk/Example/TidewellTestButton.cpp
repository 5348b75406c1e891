// Click binding of the test panel's buttons.
#include "sdk/Example/TidewellTestButton.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/ui/Button.h"
#include "sdk/Core/TidewellLogger.h"

namespace sdk {

// Connects a scene button to a panel handler chosen by name: Reflect exposes the panel, the name
// and the stage number, and Start adds a click listener that passes them to the panel's Call.
void TidewellTestButton::Reflect(engine::Fields& f) {
    f("panel", panel);
    f("handler", handler);
    f("stageNum", stageNum);
}

void TidewellTestButton::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    // Without a button on the same object or a panel, the component stays idle and logs nothing.
    if (!button || !panel) return;
    engine::Ref<TidewellTestButton> self = this;
    button->AddListener([self] {
        // Button and panel are looked up at click time, so a click after either is gone does
        // nothing; only a name that Call rejects is logged.
        TidewellTestButton* b = self.get();
        if (b && b->panel && !b->panel->Call(b->handler, b->stageNum))
            TidewellLogger::Error("The test panel has no handler " + b->handler);
    });
}

HIVE_COMPONENT(TidewellTestButton)

}  // namespace sdk
