// Deterministic back ends for headless runs and tests: each records what it was asked to do.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace platform {

// Preferences held in memory only.
class MemoryPreferenceStore final : public engine::IPreferenceStore {
public:
    using Writes = std::vector<std::pair<std::string, int>>;

    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    std::vector<std::pair<std::string, int>> All() override;
    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;

    // When set, every commit (a write outside a batch, or the writes of a whole batch) is kept in
    // order, so a test can rebuild what a crash after any commit would have left.
    bool recordCommits = false;
    std::vector<Writes> commits;

private:
    std::map<std::string, int> values_;
    int batchDepth_ = 0;
    Writes batch_;
};

// Keeps every line; optionally echoes them to stderr. Writes and reads may come from any thread.
// The echo folds a line repeated on consecutive writes, as system loggers do: it is printed once,
// then "(the last line repeated N times)" when a different line comes, when a second of the run's
// clock has passed since the line or the last such count was printed, or when the log goes.
class RecordingLog final : public engine::ILog {
public:
    using Line = std::pair<engine::LogLevel, std::string>;

    explicit RecordingLog(bool echo = false) : echo_(echo) {}
    ~RecordingLog() override;
    void Write(engine::LogLevel level, const std::string& message) override;
    // A copy of every line so far, taken under the log's lock.
    std::vector<Line> Lines() const;
    void Clear();

private:
    void Echo(engine::LogLevel level, const std::string& message);
    void EchoRepeats();

    const bool echo_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    // The echo's fold: the last line printed, how often it came again since, and when (the run's
    // seconds) it or its last count was printed.
    std::optional<Line> echoed_;
    int repeats_ = 0;
    double echoedAt_ = 0, now_ = 0;
};

class RecordingAudio final : public engine::IAudio {
public:
    void Play(const std::string& clip, float volume) override { played.push_back({clip, volume}); }
    struct Played {
        std::string clip;
        float volume;
    };
    std::vector<Played> played;
};

class RecordingHaptics final : public engine::IHaptics {
public:
    void LightImpact() override { ++pulses; }
    int pulses = 0;
};

// Notifications kept in memory; the persistent store is SqliteNotifications.
class MemoryNotifications final : public engine::INotifications {
public:
    void RegisterChannel(const engine::NotificationChannel& channel) override;
    int Schedule(const engine::Notification& n) override;
    engine::NotificationStatus Status(int id) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<std::pair<int, engine::Notification>> Scheduled() override;
    std::vector<std::pair<int, engine::Notification>> Displayed() override;
    void CancelAllDisplayed() override;
    // A test aid: a scheduled notification's fire time has come.
    void Deliver(int id);

    std::map<std::string, engine::NotificationChannel> channels;

private:
    struct Entry {
        engine::Notification n;
        engine::NotificationStatus status;
        bool cleared = false;
    };
    std::map<int, Entry> entries_;
    int next_ = 1;
};

class RecordingUrlOpener final : public engine::IUrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class RecordingVideoPlayer final : public engine::IVideoPlayer {
public:
    void Play(const std::string& clip) override {
        played.push_back(clip);
        playing_ = true;
    }
    void Stop() override { playing_ = false; }
    bool isPlaying() override { return playing_; }
    std::vector<std::string> played;

private:
    bool playing_ = false;
};

// Resources from a folder on disk: "type/path" is the file <root>/<type>/<path>.
class FolderResources final : public engine::IResources {
public:
    explicit FolderResources(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> Load(const std::string& type, const std::string& path) override;
    std::vector<std::string> List(const std::string& type) override;
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

class RecordingSceneLoader final : public engine::ISceneLoader {
public:
    void LoadScene(const std::string& name) override { requested.push_back(name); }
    std::vector<std::string> requested;
};

// Device preferences set by tests or scenarios, with their stored kinds.
class MemoryDevicePreferences final : public engine::IDevicePreferences {
public:
    Kind KindOf(const std::string& key) override;
    int GetInt(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    void SetInt(const std::string& key, int v) { ints_[key] = v, strings_.erase(key); }
    void SetString(const std::string& key, std::string v) { strings_[key] = std::move(v), ints_.erase(key); }

private:
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};

// A full set of headless services; the typed pointers give tests the recordings.
struct HeadlessServices {
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
    std::shared_ptr<MemoryNotifications> notifications = std::make_shared<MemoryNotifications>();
    std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<RecordingVideoPlayer> video = std::make_shared<RecordingVideoPlayer>();
    std::shared_ptr<FolderResources> resources;
    std::shared_ptr<RecordingSceneLoader> scenes = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<MemoryDevicePreferences> devicePrefs = std::make_shared<MemoryDevicePreferences>();

    explicit HeadlessServices(std::string contentRoot = HIVE_CONTENT_DIR)
        : resources(std::make_shared<FolderResources>(std::move(contentRoot))) {}
    engine::Services Get() const {
        return {prefs, log, audio, haptics, notifications, urls, video, resources, scenes, devicePrefs};
    }
};

}  // namespace platform
