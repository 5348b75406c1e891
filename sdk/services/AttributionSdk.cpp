// Records of the simulated attribution SDK.
#include "sdk/services/AttributionSdk.h"

#include "engine/ComponentTypes.h"
#include "sdk/services/SimulationState.h"
#include "sdk/shared/Format.h"

namespace sdk::services {

namespace {
// Keeps what the game reports to the simulated attribution SDK so that it can be read back. The
// static calls write to one shared State per simulation: each logs itself first, then changes the
// fields under the mutex. The readers take the same mutex and return copies. The component part
// only tracks which scene object is the live one; the static calls work without it.
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::string apiKey, secret;
    std::vector<std::string> events;
    std::vector<AdRevenueRecord> revenues;
    CallLog calls;
};
State& S() {
    static SimulationLocal<State> s;
    // The static is only the holder; the value comes from the current simulation, so callers fetch
    // it through S() each time rather than keep a reference.
    return s.value();
}
}  // namespace

void AttributionSdk::Initialize(const std::string& apiKey, const std::string& secret) {
    S().calls.Add("Initialize", {"<key>", "<key>"});
    std::lock_guard lock(S().mutex);
    S().initialized = true;
    S().apiKey = apiKey;
    S().secret = secret;
}

void AttributionSdk::RegisterAppForAdNetworkAttribution() {
    S().calls.Add("RegisterAppForAdNetworkAttribution");
}

void AttributionSdk::AdRevenue(const AdRevenueRecord& r) {
    // Only the logged figure is narrowed to float; the stored record keeps the full double and the
    // fields not logged here.
    S().calls.Add("AdRevenue",
                  {r.adPlatform, r.currency, Format::Float(static_cast<float>(r.revenue)), r.networkName});
    std::lock_guard lock(S().mutex);
    S().revenues.push_back(r);
}

void AttributionSdk::Event(const std::string& name) {
    S().calls.Add("Event", {name});
    std::lock_guard lock(S().mutex);
    S().events.push_back(name);
}

bool AttributionSdk::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

std::string AttributionSdk::apiKey() {
    std::lock_guard lock(S().mutex);
    return S().apiKey;
}

std::string AttributionSdk::secret() {
    std::lock_guard lock(S().mutex);
    return S().secret;
}

std::vector<std::string> AttributionSdk::Events() {
    std::lock_guard lock(S().mutex);
    // The copy is finished before the lock is released, so the caller can walk it while other
    // threads add events.
    return S().events;
}

std::vector<AdRevenueRecord> AttributionSdk::Revenues() {
    std::lock_guard lock(S().mutex);
    return S().revenues;
}

CallLog& AttributionSdk::calls() { return S().calls; }

void AttributionSdk::Awake() {
    // The first component wins; a later copy, as from loading the scene again, leaves the
    // registration alone.
    if (instance) return;
    instance = this;
    gameObject().dontDestroyOnLoad = true;  // the SDK keeps its object for the whole run
}

void AttributionSdk::OnDestroy() {
    // Only the registered component clears the handle, so destroying a later copy does not
    // unregister the live one.
    if (instance.value().get() == this) instance.value().reset();
}

HIVE_COMPONENT(AttributionSdk)

}  // namespace sdk::services
