// Behaviour of the simulated ad-mediation SDK: timed loads with fill and failures, showings run
// by a simulated user, banners that load and refresh, and callbacks on the chosen thread.
#include "sdk/services/MediationSdk.h"

#include "sdk/services/MediatedNetworkSdk.h"
#include "sdk/services/SimScheduler.h"
#include "sdk/services/SimulationState.h"

namespace sdk::services {

namespace {
// Simulates ads as units keyed by ad unit id, with one mutex guarding the units, knobs and random
// generator. Public calls change a unit under the lock and queue timed work on the scheduler; that
// work carries the unit's generation and drops itself if the unit has moved on. A full-screen ad
// goes from idle through loading and ready to showing, then back to idle when FinishShowing ends
// it, called by a timer or by UserClose. Banners instead run a load that schedules its own
// successor. Events are raised after the lock is released, so handlers may call straight back in.
constexpr const char* kInter = "INTER";
constexpr const char* kRewarded = "REWARDED";
constexpr const char* kBanner = "BANNER";
// Looked up on each use because the scheduler belongs to the current world; a cached reference
// could outlive it.
SimScheduler& Scheduler() { return SimScheduler::Instance(); }
}  // namespace

std::optional<RewardOrder> ParseRewardOrder(const std::string& text) {
    if (text == "rewardFirst") return RewardOrder::RewardFirst;
    if (text == "hiddenFirst") return RewardOrder::HiddenFirst;
    return std::nullopt;
}

MediationSdk& MediationSdk::Get() {
    static SimulationLocal<MediationSdk> sdk;
    return sdk.value();
}

// A new knob needs its line here before ReportUnknown, so that its key has been asked for by the
// time unknown keys are reported.
void MediationKnobs::Read(JsonReader& r) {
    r.Float("initLatency", initLatency, 0);
    r.Bool("initializeSucceeds", initializeSucceeds);
    r.Double("fillRate", fillRate, 0, 1);
    r.Float("loadLatency", loadLatency, 0);
    r.Named<MediationErrorCode>("loadFailureCode", loadFailureCode, ParseMediationErrorCode);
    r.Int("failNextLoads", failNextLoads, 0);
    r.Double("displayFailRate", displayFailRate, 0, 1);
    r.Named<MediationErrorCode>("displayFailureCode", displayFailureCode, ParseMediationErrorCode);
    r.Int("failNextDisplays", failNextDisplays, 0);
    r.Bool("watchToEnd", watchToEnd);
    r.Named<RewardOrder>("rewardOrder", rewardOrder, ParseRewardOrder);
    r.Bool("rewardTwice", rewardTwice);
    r.Bool("rewardLost", rewardLost);
    r.Float("adDuration", adDuration, 0);
    r.Float("closeAfter", closeAfter, 0);
    r.Bool("userControlled", userControlled);
    r.Float("bannerRefreshInterval", bannerRefreshInterval, 0);
    r.Double("revenue", revenue, 0);
    r.String("networkName", networkName);
    r.Named<CallbackThreadKind>("callbackThread", callbackThread, ParseCallbackThreadKind);
    r.Int("seed", seed);
    r.ReportUnknown();
}

// ---- Start-up ----

void MediationSdk::SetSdkKey(const std::string& key) {
    // The log gets a placeholder so that the real key does not appear among the recorded calls.
    calls_.Add("SetSdkKey", {"<key>"});
    std::lock_guard lock(mutex_);
    sdkKey_ = key;
}

// The latency is fixed when the call is made, but success is decided when the wait ends, so a knob
// changed in between still counts. A failed start-up raises no event and leaves IsInitialized() as
// it was.
void MediationSdk::InitializeSdk() {
    calls_.Add("InitializeSdk");
    float latency;
    {
        std::lock_guard lock(mutex_);
        latency = knobs_.initLatency;
    }
    Scheduler().After(latency, [this] {
        {
            std::lock_guard lock(mutex_);
            if (!knobs_.initializeSucceeds) return;
            initialized_ = true;
        }
        // Outside the lock scope because Deliver locks the same non-recursive mutex.
        Deliver([this] { OnSdkInitializedEvent.Invoke(SdkConfiguration{true, "US"}); });
    });
}

bool MediationSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// ---- Full-screen formats ----

MediationSdk::Unit& MediationSdk::UnitFor(const std::string& adUnitId, const char* format) {
    Unit& u = units_[adUnitId];
    if (u.format.empty()) u.format = format;
    return u;
}

// The caller must hold mutex_. Network name and revenue come from the knobs at this moment, so a
// showing can report other values than its load did.
AdInfo MediationSdk::InfoFor(const std::string& adUnitId, const std::string& format) const {
    return AdInfo{adUnitId, format, knobs_.networkName, "sim-placement", "", knobs_.revenue};
}

bool MediationSdk::Roll(double chance) {
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < chance;
}

// Call it with mutex_ released: it locks the mutex itself, and on the main thread the callback
// runs before this returns. The thread is chosen at delivery, not when the work was scheduled.
void MediationSdk::Deliver(std::function<void()> callback) {
    CallbackThreadKind thread;
    {
        std::lock_guard lock(mutex_);
        thread = knobs_.callbackThread;
    }
    Scheduler().Deliver(thread, std::move(callback));
}

void MediationSdk::Load(const std::string& adUnitId, const char* format) {
    uint64_t generation;
    float latency;
    {
        std::lock_guard lock(mutex_);
        Unit& u = UnitFor(adUnitId, format);
        if (u.state != State::Idle) return;  // already loading, loaded or on screen
        u.state = State::Loading;
        // The timed work below compares this number to tell whether it still belongs to the
        // current load.
        generation = ++u.generation;
        latency = knobs_.loadLatency;
    }
    std::string fmt = format;
    Scheduler().After(latency, [this, adUnitId, generation, fmt] {
        bool failed;
        ErrorInfo error;
        AdInfo info;
        {
            std::lock_guard lock(mutex_);
            auto it = units_.find(adUnitId);
            if (it == units_.end() || it->second.generation != generation ||
                it->second.state != State::Loading)
                return;
            // Forced failures are used up before chance is consulted, and are counted when a load
            // completes, not when it is requested. Banner loads draw on the same counter, so a
            // value of 2 fails the next two completions of any format.
            if (knobs_.failNextLoads > 0) {
                --knobs_.failNextLoads;
                failed = true;
            } else {
                failed = !Roll(knobs_.fillRate);
            }
            // A failed unit returns to idle, so it can be loaded again, even from the failure
            // handler.
            it->second.state = failed ? State::Idle : State::Ready;
            error = {knobs_.loadFailureCode, "Simulated load failure"};
            info = InfoFor(adUnitId, fmt);
        }
        bool inter = fmt == kInter;
        if (failed)
            Deliver([this, adUnitId, error, inter] {
                (inter ? OnInterstitialLoadFailedEvent : OnRewardedAdLoadFailedEvent).Invoke(adUnitId, error);
            });
        else
            Deliver([this, adUnitId, info, inter] {
                (inter ? OnInterstitialLoadedEvent : OnRewardedAdLoadedEvent).Invoke(adUnitId, info);
            });
    });
}

void MediationSdk::Show(const std::string& adUnitId, const char* format) {
    bool inter = std::string(format) == kInter;
    std::optional<ErrorInfo> failure;
    AdInfo info;
    uint64_t generation = 0;
    float runFor = 0;
    bool automatic = false, rewardAtEnd = false;
    {
        std::lock_guard lock(mutex_);
        Unit& u = UnitFor(adUnitId, format);
        info = InfoFor(adUnitId, format);
        // Readiness is checked first, so showing the unit already on screen reports "not ready",
        // since its state is Showing. A ready unit refused because another ad is on screen keeps
        // its loaded ad and can be shown later.
        if (u.state != State::Ready) {
            failure = ErrorInfo{MediationErrorCode::FullscreenAdNotReady, "The ad is not ready"};
        } else if (!showingUnit_.empty()) {
            failure = ErrorInfo{MediationErrorCode::FullscreenAdAlreadyShowing, "Another ad is showing"};
        } else {
            bool fails = false;
            if (knobs_.failNextDisplays > 0) {
                --knobs_.failNextDisplays;
                fails = true;
            } else {
                fails = Roll(knobs_.displayFailRate);
            }
            if (fails) {
                // A display failure uses up the loaded ad; the unit needs a new load before the
                // next attempt.
                u.state = State::Idle;
                failure = ErrorInfo{knobs_.displayFailureCode, "Simulated display failure"};
            } else {
                u.state = State::Showing;
                // Ties the closing timer to this showing. If the first showing is generation 2 and
                // the user closes it early, a reload makes 3 and the next showing 4, so the old
                // timer cannot end the new ad.
                generation = ++u.generation;
                u.shownAt = Scheduler().Now();
                // The full length even when the simulated user leaves early, because the countdown
                // and the reward check in UserClose measure against it.
                u.endsAt = u.shownAt + knobs_.adDuration;
                showingUnit_ = adUnitId;
                automatic = !knobs_.userControlled;
                // With a duration of 30, watching to the end runs 30 seconds; otherwise a
                // closeAfter of 5 runs 5, and one of 40 is cut to 30. Only watchToEnd earns the
                // automatic reward, not the time run.
                runFor =
                    knobs_.watchToEnd ? knobs_.adDuration : std::min(knobs_.closeAfter, knobs_.adDuration);
                rewardAtEnd = !inter && knobs_.watchToEnd;
            }
        }
    }
    if (failure) {
        ErrorInfo error = *failure;
        // Even an immediate refusal waits for the next tick, so handlers do not run inside the
        // caller's Show call.
        Scheduler().After(0, [this, adUnitId, error, info, inter] {
            Deliver([this, adUnitId, error, info, inter] {
                (inter ? OnInterstitialAdFailedToDisplayEvent : OnRewardedAdFailedToDisplayEvent)
                    .Invoke(adUnitId, error, info);
            });
        });
        return;
    }
    // Both rewarded events share one callback, which keeps displayed ahead of revenue paid.
    // Interstitials report revenue only.
    Scheduler().After(0, [this, adUnitId, info, inter] {
        Deliver([this, adUnitId, info, inter] {
            if (inter) {
                OnInterstitialAdRevenuePaidEvent.Invoke(adUnitId, info);
            } else {
                OnRewardedAdDisplayedEvent.Invoke(adUnitId, info);
                OnRewardedAdRevenuePaidEvent.Invoke(adUnitId, info);
            }
        });
    });
    // Queued after the display callback, so that with a run time of 0 the scheduler's ordering
    // still starts the display first.
    if (automatic)
        Scheduler().After(runFor, [this, adUnitId, generation, rewardAtEnd] {
            FinishShowing(adUnitId, generation, rewardAtEnd);
        });
}

// Locks mutex_ itself, so callers must have released it. The timer and UserClose can both reach
// the same showing; the first one sets it idle and the second finds nothing to end.
void MediationSdk::FinishShowing(const std::string& adUnitId, uint64_t generation, bool rewarded) {
    AdInfo info;
    bool inter, hiddenFirst;
    int rewards;
    {
        std::lock_guard lock(mutex_);
        auto it = units_.find(adUnitId);
        if (it == units_.end() || it->second.generation != generation || it->second.state != State::Showing)
            return;
        // The unit and the screen are freed before any event goes out, so a hidden handler can
        // load or show the next ad at once.
        it->second.state = State::Idle;
        if (showingUnit_ == adUnitId) showingUnit_.clear();
        inter = it->second.format == kInter;
        info = InfoFor(adUnitId, it->second.format);
        hiddenFirst = knobs_.rewardOrder == RewardOrder::HiddenFirst;
        // A lost reward wins over a doubled one: with both knobs set the count is 0. An earned
        // reward otherwise gives 2 when doubled, else 1.
        rewards = !rewarded || knobs_.rewardLost ? 0 : knobs_.rewardTwice ? 2 : 1;
        // Counted before delivery, so on the background thread the total can briefly run ahead of
        // the handlers.
        rewardsReported_ += rewards;
    }
    Deliver([this, adUnitId, info, inter, hiddenFirst, rewards] {
        if (inter) {
            OnInterstitialHiddenEvent.Invoke(adUnitId, info);
            return;
        }
        // One callback raises the whole sequence to keep its order: hidden then rewards, or
        // rewards then hidden.
        if (hiddenFirst) OnRewardedAdHiddenEvent.Invoke(adUnitId, info);
        for (int i = 0; i < rewards; ++i)
            OnRewardedAdReceivedRewardEvent.Invoke(adUnitId, Reward{"reward", 1}, info);
        if (!hiddenFirst) OnRewardedAdHiddenEvent.Invoke(adUnitId, info);
    });
}

void MediationSdk::UserClose() {
    std::string id;
    uint64_t generation;
    bool rewarded;
    {
        std::lock_guard lock(mutex_);
        if (showingUnit_.empty()) return;
        id = showingUnit_;
        Unit& u = units_[id];
        double now = Scheduler().Now();
        // An interstitial cannot be closed before the skip offset: shown at 10 with an offset of
        // 5, a press at 14 is ignored and not logged, while one at 15 closes it. Rewarded ads can
        // be closed at any time.
        if (u.format == kInter && now < u.shownAt + MediatedNetworkSdk::Get().videoSkipOffset()) return;
        generation = u.generation;
        // Closing early forfeits the reward. The small margin absorbs rounding of the clock, so
        // with an end at 40 a press at 39.9999995 still counts.
        rewarded = u.format == kRewarded && now + 1e-6 >= u.endsAt;
    }
    calls_.Add("UserClose", {id});
    // The lock is already released here; if the timer ends the showing first, the generation and
    // state check turns this call into a no-op.
    FinishShowing(id, generation, rewarded);
}

bool MediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.state == State::Ready;
}

bool MediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    // The check goes by id and state alone, so both formats can share it.
    return IsInterstitialReady(adUnitId);
}

void MediationSdk::LoadInterstitial(const std::string& adUnitId) {
    calls_.Add("LoadInterstitial", {adUnitId});
    Load(adUnitId, kInter);
}

void MediationSdk::ShowInterstitial(const std::string& adUnitId) {
    calls_.Add("ShowInterstitial", {adUnitId});
    Show(adUnitId, kInter);
}

void MediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    calls_.Add("LoadRewardedAd", {adUnitId});
    Load(adUnitId, kRewarded);
}

void MediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    calls_.Add("ShowRewardedAd", {adUnitId});
    Show(adUnitId, kRewarded);
}

void MediationSdk::SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                      std::any value) {
    calls_.Add("SetInterstitialLocalExtraParameter", {adUnitId, key});
    std::lock_guard lock(mutex_);
    // Creates the unit if needed, so parameters can be set before the first load. They stay for
    // later loads, and setting a key again replaces its value.
    UnitFor(adUnitId, kInter).extras[key] = std::move(value);
}

void MediationSdk::SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                    std::any value) {
    calls_.Add("SetRewardedAdLocalExtraParameter", {adUnitId, key});
    std::lock_guard lock(mutex_);
    UnitFor(adUnitId, kRewarded).extras[key] = std::move(value);
}

// ---- Banner ----

void MediationSdk::CreateBanner(const std::string& adUnitId, int32_t position) {
    calls_.Add("CreateBanner", {adUnitId, std::to_string(position)});
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        Unit& u = UnitFor(adUnitId, kBanner);
        u.created = true;
        // A new banner starts hidden and appears only after ShowBanner, even if its content has
        // loaded by then.
        u.visible = false;
        u.loaded = false;
        u.position = position;
        // Creating a banner again makes any load or refresh still queued for the earlier one
        // stale.
        generation = ++u.generation;
    }
    LoadBanner(adUnitId, generation);
}

// Runs one load and, on success, queues the next with the same generation, so a single
// CreateBanner keeps the chain going until the generation changes.
void MediationSdk::LoadBanner(const std::string& adUnitId, uint64_t generation) {
    float latency;
    {
        std::lock_guard lock(mutex_);
        latency = knobs_.loadLatency;
    }
    Scheduler().After(latency, [this, adUnitId, generation] {
        bool failed;
        ErrorInfo error;
        AdInfo info;
        float refresh;
        {
            std::lock_guard lock(mutex_);
            auto it = units_.find(adUnitId);
            if (it == units_.end() || it->second.generation != generation || !it->second.created) return;
            if (knobs_.failNextLoads > 0) {
                --knobs_.failNextLoads;
                failed = true;
            } else {
                failed = !Roll(knobs_.fillRate);
            }
            // Only success touches the flag, so content already loaded stays when a later refresh
            // fails.
            if (!failed) it->second.loaded = true;
            error = {knobs_.loadFailureCode, "Simulated load failure"};
            info = InfoFor(adUnitId, kBanner);
            refresh = knobs_.bannerRefreshInterval;
        }
        if (failed) {
            Deliver([this, adUnitId, error] { OnBannerAdLoadFailedEvent.Invoke(adUnitId, error); });
            return;
        }
        Deliver([this, adUnitId, info] { OnBannerAdRevenuePaidEvent.Invoke(adUnitId, info); });
        // The banner refreshes its content by itself: a new impression every interval.
        if (refresh > 0)
            Scheduler().After(refresh, [this, adUnitId, generation] { LoadBanner(adUnitId, generation); });
    });
}

void MediationSdk::ShowBanner(const std::string& adUnitId) {
    calls_.Add("ShowBanner", {adUnitId});
    std::lock_guard lock(mutex_);
    // Ignored unless the banner has been created; find avoids adding a unit for an unknown id.
    if (auto it = units_.find(adUnitId); it != units_.end() && it->second.created) it->second.visible = true;
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
    calls_.Add("HideBanner", {adUnitId});
    std::lock_guard lock(mutex_);
    // Affects visibility only; loading and refreshing go on.
    if (auto it = units_.find(adUnitId); it != units_.end()) it->second.visible = false;
}

void MediationSdk::DestroyBanner(const std::string& adUnitId) {
    calls_.Add("DestroyBanner", {adUnitId});
    std::lock_guard lock(mutex_);
    if (auto it = units_.find(adUnitId); it != units_.end()) {
        it->second.created = it->second.visible = it->second.loaded = false;
        // The unit stays in the map so its generation keeps rising: created at 1, destroyed at 2,
        // created again at 3. Erasing it would restart the count, and a load left from the first
        // banner would match the new one.
        ++it->second.generation;
    }
}

void MediationSdk::SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                std::any value) {
    calls_.Add("SetBannerLocalExtraParameter", {adUnitId, key});
    std::lock_guard lock(mutex_);
    UnitFor(adUnitId, kBanner).extras[key] = std::move(value);
}

void MediationSdk::ShowMediationDebugger() {
    calls_.Add("ShowMediationDebugger");
    std::lock_guard lock(mutex_);
    debuggerShown_ = true;
}

// ---- Simulation controls ----

MediationKnobs MediationSdk::knobs() const {
    std::lock_guard lock(mutex_);
    return knobs_;
}

void MediationSdk::SetKnobs(const MediationKnobs& knobs) {
    std::lock_guard lock(mutex_);
    knobs_ = knobs;
    // Each call restarts the random sequence, whichever knob changed, so equal seeds repeat the
    // same outcomes. A negative seed wraps: -1 becomes 4294967295.
    random_.seed(static_cast<uint32_t>(knobs.seed));
}

std::string MediationSdk::sdkKey() const {
    std::lock_guard lock(mutex_);
    return sdkKey_;
}

std::map<std::string, std::any> MediationSdk::LocalExtraParameters(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    auto it = units_.find(adUnitId);
    return it == units_.end() ? std::map<std::string, std::any>{} : it->second.extras;
}

MediationSdk::FullscreenView MediationSdk::Fullscreen() const {
    std::lock_guard lock(mutex_);
    FullscreenView v;
    if (showingUnit_.empty()) return v;
    // at() finds the unit because showingUnit_ is set only for an existing unit and units are not
    // erased.
    const Unit& u = units_.at(showingUnit_);
    double now = Scheduler().Now();
    v.showing = true;
    v.format = u.format;
    v.adUnitId = showingUnit_;
    // Held at 0 because a user-controlled ad stays on screen after its end until it is closed.
    v.secondsLeft = static_cast<float>(std::max(0.0, u.endsAt - now));
    // Must match the test in UserClose, or the button would appear while presses are still
    // ignored.
    v.closeAvailable =
        u.format == kRewarded || now >= u.shownAt + MediatedNetworkSdk::Get().videoSkipOffset();
    return v;
}

MediationSdk::BannerSize MediationSdk::StandardBannerSize(float screenWidthDp, float screenHeightDp) {
    // A 1280 x 800 screen gets 728 x 90; 800 x 1280 is taller than wide and 700 x 400 is too
    // narrow, so both get 320 x 50. A width of exactly 728 qualifies.
    bool wide = screenWidthDp > screenHeightDp && screenWidthDp >= 728;
    return wide ? BannerSize{728, 90} : BannerSize{320, 50};
}

MediationSdk::BannerView MediationSdk::Banner(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    BannerView v;
    if (auto it = units_.find(adUnitId); it != units_.end()) {
        v.created = it->second.created;
        // An unknown id yields the default view.
        v.visible = it->second.created && it->second.visible;
        v.loaded = it->second.loaded;
        v.position = it->second.position;
    }
    return v;
}

int MediationSdk::rewardsReported() const {
    std::lock_guard lock(mutex_);
    return rewardsReported_;
}

bool MediationSdk::debuggerShown() const {
    std::lock_guard lock(mutex_);
    return debuggerShown_;
}

}  // namespace sdk::services
