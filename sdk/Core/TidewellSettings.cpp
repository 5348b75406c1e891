// Finding, parsing and caching the settings asset.
#include "sdk/Core/TidewellSettings.h"

#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/World.h"
#include "sdk/Core/SdkState.h"
#include "sdk/shared/JsonReader.h"

namespace sdk {

namespace {
// Finds the one settings asset among the resource files, parses it and keeps it for the run.
// Instance returns the published pointer without locking once there is one; before that it
// searches under this mutex, a single one for the whole process, first in the usual folder and
// then elsewhere. LoadAll filters the files and Parse turns each into an object through
// JsonReader. A search that does not end with exactly one asset is remembered as failed, and later
// calls get null, which GetLogLevel turns into Warning.
std::mutex& LoadMutex() {
    static std::mutex m;
    return m;
}
// cached owns the object and is used under the mutex; published is the same pointer for readers
// that take no lock. Both end with the run, so a pointer from Instance must not be kept across a
// renewal.
struct Loaded {
    std::unique_ptr<TidewellSettings> cached;
    std::atomic<TidewellSettings*> published{nullptr};
    bool searched = false;  // under LoadMutex: a failed search is not repeated (its error shows once)
};
SdkLocal<Loaded> loaded;

// Writes straight to the engine log. TidewellLogger would ask the settings for its level, re-enter
// Instance during the search and lock the same non-recursive mutex twice.
void ReportError(const std::string& message) { engine::Log::Error(message); }

// The length test comes first because size() - 5 would wrap around for a shorter path. The match
// is case-sensitive: "a.json" passes, "a.JSON" does not.
bool IsJson(const std::string& path) {
    return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

// The added slash keeps sibling folders apart: for folder "Cfg", "Cfg/a.json" matches and
// "CfgOld/a.json" does not. Starting rfind at 0 tests the beginning of the path only.
bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

// Every settings asset among the resource files under a folder (every file for an empty one),
// leaving out the files under skip.
std::vector<std::unique_ptr<TidewellSettings>> LoadAll(engine::IResources& resources,
                                                       const std::string& under,
                                                       const std::string& skip = "") {
    std::vector<std::unique_ptr<TidewellSettings>> found;
    for (const std::string& path : resources.List(TidewellSettings::kResourceType)) {
        if (!IsJson(path) || (!under.empty() && !Under(path, under)) || (!skip.empty() && Under(path, skip)))
            continue;
        auto text = resources.Load(TidewellSettings::kResourceType, path);
        if (!text) continue;
        std::string source = std::string(TidewellSettings::kResourceType) + "/" + path;
        // Parse gives null both for broken JSON, which it reports, and for JSON that is not a
        // settings asset, which is passed over silently.
        if (auto s = TidewellSettings::Parse(*text, source)) found.push_back(std::move(s));
    }
    return found;
}

void ReadPlayOnPosition(JsonReader& r, PlayOnPosition& p) {
    r.Bool("useScreenPositioning", p.useScreenPositioning);
    // Read through an integer so the 0 to 8 range is applied before the cast to the enum. It
    // starts from the current value, which is cast back if the reader leaves it alone.
    int32_t anchor = static_cast<int32_t>(p.playOnLogoAnchor);
    r.Int("playOnLogoAnchor", anchor, 0, 8);
    p.playOnLogoAnchor = static_cast<PlayOnLogoAnchor>(anchor);
    if (auto o = r.Object("playOnLogoOffset")) {
        o->Int("x", p.playOnLogoOffset.x);
        o->Int("y", p.playOnLogoOffset.y);
        o->ReportUnknown();
    }
    r.Int("playOnLogoSize", p.playOnLogoSize, 0);
    r.ReportUnknown();
}

void ReadAdSettings(JsonReader& r, AdSettings& a) {
    r.Bool("initializeOnLoad", a.initializeOnLoad);
    r.Bool("showBannerOnLoad", a.showBannerOnLoad);
    r.Named<AdInitializationOrder>("adInitializationOrder", a.adInitializationOrder,
                                   ParseAdInitializationOrder);
    r.Float("adInitializationDelay", a.adInitializationDelay, 0);
    r.Float("interstitialInterval", a.interstitialInterval, 0);
    r.Bool("resetTimerOnRewarded", a.resetTimerOnRewarded);
    r.Int("bannerPosition", a.bannerPosition, 0, 8);
    // Pairs each JSON key with the field it fills, so one loop reads them. A new string setting
    // needs a row here or a read of its own, or its field keeps its default.
    const std::pair<const char*, std::string*> ids[] = {
        {"AOS_IS_AdUnitID", &a.AOS_IS_AdUnitID},
        {"AOS_RV_AdUnitID", &a.AOS_RV_AdUnitID},
        {"AOS_BN_AdUnitID", &a.AOS_BN_AdUnitID},
        {"AOS_IS_Backup_AdUnitID", &a.AOS_IS_Backup_AdUnitID},
        {"AOS_RV_Backup_AdUnitID", &a.AOS_RV_Backup_AdUnitID},
        {"AOS_BN_Backup_AdUnitID", &a.AOS_BN_Backup_AdUnitID},
        {"AOS_APS_AppID", &a.AOS_APS_AppID},
        {"AOS_APS_IS_SlotID", &a.AOS_APS_IS_SlotID},
        {"AOS_APS_RV_SlotID", &a.AOS_APS_RV_SlotID},
        {"AOS_APS_BN_SlotID", &a.AOS_APS_BN_SlotID},
        {"AOS_PlayOnApiKey", &a.AOS_PlayOnApiKey},
        {"AOS_AdvertyApiKey", &a.AOS_AdvertyApiKey},
        {"iOS_IS_AdUnitID", &a.iOS_IS_AdUnitID},
        {"iOS_RV_AdUnitID", &a.iOS_RV_AdUnitID},
        {"iOS_BN_AdUnitID", &a.iOS_BN_AdUnitID},
        {"iOS_IS_Backup_AdUnitID", &a.iOS_IS_Backup_AdUnitID},
        {"iOS_RV_Backup_AdUnitID", &a.iOS_RV_Backup_AdUnitID},
        {"iOS_BN_Backup_AdUnitID", &a.iOS_BN_Backup_AdUnitID},
        {"iOS_APS_AppID", &a.iOS_APS_AppID},
        {"iOS_APS_IS_SlotID", &a.iOS_APS_IS_SlotID},
        {"iOS_APS_RV_SlotID", &a.iOS_APS_RV_SlotID},
        {"iOS_APS_BN_SlotID", &a.iOS_APS_BN_SlotID},
        {"iOS_PlayOnApiKey", &a.iOS_PlayOnApiKey},
        {"iOS_AdvertyApiKey", &a.iOS_AdvertyApiKey},
        {"iOS_storeID", &a.iOS_storeID},
    };
    for (auto [name, field] : ids) r.String(name, *field);
    r.Bool("showPlayOnAfterInterstitial", a.showPlayOnAfterInterstitial);
    r.Int("playOnInterstitialCount", a.playOnInterstitialCount);
    if (auto p = r.Object("playOnPosition")) ReadPlayOnPosition(*p, a.playOnPosition);
    r.Bool("initializeAdvertyOnAwake", a.initializeAdvertyOnAwake);
    r.ReportUnknown();
}
}  // namespace

std::unique_ptr<TidewellSettings> TidewellSettings::Parse(const std::string& text,
                                                          const std::string& source) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        ReportError(source + ": not valid JSON");
        return nullptr;
    }
    // The order matters: contains guards the lookup, since operator[] on this non-const object
    // would insert a missing key.
    if (!j.is_object() || !j.contains("$type") || j["$type"] != kAssetType) return nullptr;
    auto s = std::make_unique<TidewellSettings>();
    JsonReader r(j, source, ReportError);
    r.Bool("initializeOnLaunch", s->initializeOnLaunch);
    r.Float("initializationDelay", s->initializationDelay, 0);
    // Parsed into a plain local because logLevel is atomic and cannot be handed to the reader as
    // an ordinary LogLevel reference. Warning stands if nothing is read.
    LogLevel level = LogLevel::Warning;
    r.Named<LogLevel>("logLevel", level, ParseLogLevel);
    s->logLevel = level;
    r.Bool("isTestMode", s->isTestMode);
    if (auto a = r.Object("adSettings")) ReadAdSettings(*a, s->adSettings);
    r.String("gameId", s->gameId);
    r.String("companyLogo", s->companyLogo);
    r.String("gameSceneName", s->gameSceneName);
    // The type key was checked by hand above and not through the reader, so it is named here to
    // keep it from being reported.
    r.ReportUnknown({"$type"});
    return s;
}

TidewellSettings* TidewellSettings::Instance() {
    Loaded& l = loaded;
    // This acquire pairs with the release store below: a thread that sees the pointer also sees
    // the fields Parse filled in.
    if (TidewellSettings* s = l.published.load(std::memory_order_acquire)) return s;
    std::lock_guard lock(LoadMutex());
    // Checked again under the lock, since another thread may have finished the search while this
    // one waited. After a failed search cached is empty and null is returned.
    if (l.cached || l.searched) return l.cached.get();
    // Set before the search, so the early returns below also count as a finished search.
    l.searched = true;
    if (!engine::World::HasCurrent() || !engine::World::Current().services().resources) {
        ReportError(std::string("Found 0 or multiple ") + "TidewellSettings" +
                    "s in Resources folder. There should only be one.");
        return nullptr;
    }
    engine::IResources& resources = *engine::World::Current().services().resources;
    auto found = LoadAll(resources, kResourcePath);
    if (found.empty()) {
        engine::Log::Info("NOT found, search all");
        found = LoadAll(resources, "", kResourcePath);  // that folder was searched already
    }
    // The wider search runs only when the folder gave nothing. Two assets in the folder fail here
    // at once, while one there is accepted even if another lies elsewhere.
    if (found.size() != 1) {
        ReportError(std::string("Found 0 or multiple ") + "TidewellSettings" +
                    "s in Resources folder. There should only be one.");
        return nullptr;
    }
    l.cached = std::move(found.front());
    // Published last, once cached owns the finished object, because readers on the fast path take
    // no lock.
    l.published.store(l.cached.get(), std::memory_order_release);
    return l.cached.get();
}

AdSettings* TidewellSettings::AdSettings() {
    TidewellSettings* s = Instance();
    return s ? &s->adSettings : nullptr;
}

LogLevel TidewellSettings::GetLogLevel() {
    TidewellSettings* s = Instance();
    return s ? s->logLevel.load() : LogLevel::Warning;
}

void TidewellSettings::SetLogLevel(LogLevel level) {
    // Changes the loaded object only and writes nothing back to the asset; with no settings the
    // call has no effect.
    if (TidewellSettings* s = Instance()) s->logLevel = level;
}

}  // namespace sdk
