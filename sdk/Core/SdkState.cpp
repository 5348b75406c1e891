// The holder of the SDK's per-run values in each world.
#include "sdk/Core/SdkState.h"

#include <memory>

namespace sdk {

namespace {
struct Held {
    ~Held() { locals->Clear(); }
    std::unique_ptr<engine::WorldLocals> locals = std::make_unique<engine::WorldLocals>();
    uint64_t run = 0;
};
engine::WorldLocal<Held> held;
}  // namespace

engine::WorldLocals& SdkState::Locals() { return *held.value().locals; }

void SdkState::Renew() {
    Held& h = held.value();
    h.locals->Clear();
    h.locals = std::make_unique<engine::WorldLocals>();
    ++h.run;
}

uint64_t SdkState::run() { return held.value().run; }

}  // namespace sdk
