// A showcase counter: a Text counting up and fills sweeping round.
#include "bench/showcase/ShowcaseCounter.h"

#include <cmath>
#include <string>

#include "engine/ComponentTypes.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace showcase {

HIVE_COMPONENT(ShowcaseCounter)

using engine::Vector2;
using engine::Vector3;

void ShowcaseCounter::Reflect(engine::Fields& f) {
    f("start", start);
    f("perSecond", perSecond);
    f("fillPeriod", fillPeriod);
}

void ShowcaseCounter::Update() {
    clock_ += engine::Time::deltaTime;
    if (auto* text = gameObject().GetComponent<engine::Text>()) {
        int value = start + static_cast<int>(clock_ * perSecond);
        std::string digits = std::to_string(value), grouped;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
            grouped += digits[i];
        }
        text->text = grouped;
    }
    if (fillPeriod > 0)
        for (auto* image : gameObject().GetComponentsInChildren<engine::Image>())
            if (image->fillMethod != engine::Image::FillMethod::None)
                image->fillAmount = std::fmod(clock_ / fillPeriod, 1.0f);
}

}  // namespace showcase
