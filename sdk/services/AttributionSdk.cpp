// Records of the simulated attribution SDK.
#include "sdk/services/AttributionSdk.h"

#include <deque>

#include "engine/ComponentTypes.h"
#include "sdk/services/SimulationState.h"
#include "sdk/shared/Format.h"

namespace sdk::services {

namespace {
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::string apiKey, secret;
    // The most recent of each, as the call log keeps its calls: a session of hours shows ads and
    // passes stages without end.
    std::deque<std::string> events;
    std::deque<AdRevenueRecord> revenues;
    CallLog calls;
};

template <class T>
void KeepRecent(std::deque<T>& records, T record) {
    if (records.size() == CallLog::kRecentCalls) records.pop_front();
    records.push_back(std::move(record));
}
State& S() {
    static SimulationLocal<State> s;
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
    S().calls.Add("AdRevenue",
                  {r.adPlatform, r.currency, Format::Float(static_cast<float>(r.revenue)), r.networkName});
    std::lock_guard lock(S().mutex);
    KeepRecent(S().revenues, r);
}

void AttributionSdk::Event(const std::string& name) {
    S().calls.Add("Event", {name});
    std::lock_guard lock(S().mutex);
    KeepRecent(S().events, name);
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
    return {S().events.begin(), S().events.end()};
}

std::vector<AdRevenueRecord> AttributionSdk::Revenues() {
    std::lock_guard lock(S().mutex);
    return {S().revenues.begin(), S().revenues.end()};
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
