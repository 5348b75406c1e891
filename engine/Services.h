// Interfaces of the platform services the runtime and the game use; back ends live in platform/.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Integers by string key, persisted; every write is durable when SetInt returns.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    int GetInt(const std::string& key) { return GetInt(key, 0); }
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    // Every stored key and value, sorted by key.
    virtual std::vector<std::pair<std::string, int>> All() = 0;
    // Writes made while a batch is open reach the store together when the outermost batch ends:
    // a crash keeps all of them or none. Reads see them at once. Batches nest.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
    // Keys whose latest value a failed write has left unstored, sorted; empty for a store that cannot fail.
    virtual std::vector<std::string> Unsaved() { return {}; }
    // Tries again to store the unsaved values; true when none are left.
    virtual bool Flush() { return true; }
};

enum class LogLevel { Info, Warning, Error };

class ILog {
public:
    virtual ~ILog() = default;
    // Any thread of the world may write; each line is written whole.
    virtual void Write(LogLevel level, const std::string& message) = 0;
};

class IAudio {
public:
    virtual ~IAudio() = default;
    // Starts a sound clip (a file name under content/sounds, or a clip id).
    virtual void Play(const std::string& clip, float volume) = 0;
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void LightImpact() = 0;
};

// A channel's importance: the service's levels (none, low, default, high).
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id, name, description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
    std::string channel, title, text;
    double fireAtUnixSeconds = 0;
    std::string largeIcon{};  // a packaged image's name (a sprite), or empty for none
};

enum class NotificationStatus { Unknown, Scheduled, Delivered, Cancelled };

// Local notifications; scheduled entries survive restarts. One whose fire time has passed is
// displayed (in the shade, or the window's toast) until cleared.
class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual int Schedule(const Notification& notification) = 0;  // returns its id, or -1 (unknown channel)
    virtual NotificationStatus Status(int id) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<std::pair<int, Notification>> Scheduled() = 0;
    // Those that came due and have not been cleared, in the order they were scheduled.
    virtual std::vector<std::pair<int, Notification>> Displayed() = 0;
    // Clears every displayed notification; their status stays Delivered.
    virtual void CancelAllDisplayed() = 0;
};

// Hands a vetted URL to the system; use Application::OpenURL, which checks the scheme.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;
    virtual void Play(const std::string& clip) = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() = 0;
};

// Packaged resources (files under content/) looked up by type and path.
class IResources {
public:
    virtual ~IResources() = default;
    // Contents of the resource "type/path", if it exists.
    virtual std::optional<std::string> Load(const std::string& type, const std::string& path) = 0;
    // Paths of every resource of a type.
    virtual std::vector<std::string> List(const std::string& type) = 0;
};

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // Asks for the named scene to replace the current one after this frame.
    virtual void LoadScene(const std::string& name) = 0;
};

// The device's shared preferences (consent strings and the like), read-only to the game.
class IDevicePreferences {
public:
    enum class Kind { Missing, Int, String };
    virtual ~IDevicePreferences() = default;
    virtual Kind KindOf(const std::string& key) = 0;
    virtual int GetInt(const std::string& key) = 0;             // 0 unless KindOf is Int
    virtual std::string GetString(const std::string& key) = 0;  // "" unless KindOf is String
};

struct Services {
    std::shared_ptr<IPreferenceStore> prefs;
    std::shared_ptr<ILog> log;
    std::shared_ptr<IAudio> audio;
    std::shared_ptr<IHaptics> haptics;
    std::shared_ptr<INotifications> notifications;
    std::shared_ptr<IUrlOpener> urls;
    std::shared_ptr<IVideoPlayer> video;
    std::shared_ptr<IResources> resources;
    std::shared_ptr<ISceneLoader> scenes;
    std::shared_ptr<IDevicePreferences> devicePrefs;
};

}  // namespace engine
