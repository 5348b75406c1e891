// A showcase counter: a Text counting up and fills sweeping round.
#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace showcase {

// Counts a Text up and sweeps an Image's fill, so the interface shows live values.
class ShowcaseCounter : public engine::Component {
public:
    int start = 1250;
    float perSecond = 7;
    float fillPeriod = 6;  // seconds for a fill to go round once; 0 leaves fills alone

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    float clock_ = 0;
};

}  // namespace showcase
