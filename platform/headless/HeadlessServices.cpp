// Headless service back ends.
#include "platform/headless/HeadlessServices.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/scene/JsonDocument.h"

namespace platform {

// Keeps preferences, log lines and notifications in memory, and reads resources from a folder on
// disk. A notification is one map entry whose status moves from Scheduled to Delivered or
// Cancelled; entries are never erased, so an old id can still be queried. Only the log takes a
// lock.
int MemoryPreferenceStore::GetInt(const std::string& key, int d) {
    auto it = values_.find(key);
    return it == values_.end() ? d : it->second;
}
void MemoryPreferenceStore::SetInt(const std::string& key, int v) {
    // The value is readable at once, even inside a batch; batching affects only how commits are
    // recorded.
    values_[key] = v;
    if (!recordCommits) return;
    if (batchDepth_ > 0)
        batch_.emplace_back(key, v);
    else
        commits.push_back({{key, v}});
}
void MemoryPreferenceStore::EndBatch() {
    // Batches nest, and only the outermost end commits: at depth 2 the first call just lowers the
    // depth. An end without a begin is ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (!batch_.empty()) commits.push_back(std::move(batch_));
    // Clearing gives the moved-from vector a known empty state for the next batch.
    batch_.clear();
}
bool MemoryPreferenceStore::HasKey(const std::string& key) { return values_.count(key) > 0; }
std::vector<std::pair<std::string, int>> MemoryPreferenceStore::All() {
    return {values_.begin(), values_.end()};
}

RecordingLog::~RecordingLog() { EchoRepeats(); }

void RecordingLog::Write(engine::LogLevel level, const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(level, message);
    if (echo_) Echo(level, message);
}

std::vector<RecordingLog::Line> RecordingLog::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void RecordingLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

void RecordingLog::Echo(engine::LogLevel level, const std::string& message) {
    constexpr double kClockSlack = 1e-4;  // summed frame times drift: 60 frames make about a second
    // The run's clock: frame time headless, wall time in the window. A thread with no world (a
    // worker writing a line for its run) keeps the time the last line saw.
    if (engine::World::HasCurrent()) now_ = engine::Time::realtimeSinceStartup;
    if (echoed_ && echoed_->first == level && echoed_->second == message) {
        ++repeats_;
        if (now_ - echoedAt_ >= 1 - kClockSlack) {
            EchoRepeats();
            echoedAt_ = now_;
        }
        return;
    }
    EchoRepeats();
    std::fprintf(stderr, "%s\n", message.c_str());
    echoed_ = Line(level, message);
    echoedAt_ = now_;
}

void RecordingLog::EchoRepeats() {
    if (repeats_ == 0) return;
    std::fprintf(stderr, "(the last line repeated %d %s)\n", repeats_, repeats_ == 1 ? "time" : "times");
    repeats_ = 0;
}

void MemoryNotifications::RegisterChannel(const engine::NotificationChannel& c) { channels[c.id] = c; }

int MemoryNotifications::Schedule(const engine::Notification& n) {
    // The channel must be registered first; a refused notification uses up no id.
    if (!channels.count(n.channel)) return -1;
    int id = next_++;
    entries_[id] = {n, engine::NotificationStatus::Scheduled};
    return id;
}

engine::NotificationStatus MemoryNotifications::Status(int id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? engine::NotificationStatus::Unknown : it->second.status;
}

// Unlike CancelAll, this also changes a delivered entry, which then drops out of Displayed. An
// unknown id does nothing.
void MemoryNotifications::Cancel(int id) {
    if (auto it = entries_.find(id); it != entries_.end())
        it->second.status = engine::NotificationStatus::Cancelled;
}

void MemoryNotifications::CancelAll() {
    for (auto& [id, e] : entries_)
        if (e.status == engine::NotificationStatus::Scheduled)
            e.status = engine::NotificationStatus::Cancelled;
}

// Ids only grow and the map is ordered by id, so the result is in scheduling order.
std::vector<std::pair<int, engine::Notification>> MemoryNotifications::Scheduled() {
    std::vector<std::pair<int, engine::Notification>> out;
    for (auto& [id, e] : entries_)
        if (e.status == engine::NotificationStatus::Scheduled) out.emplace_back(id, e.n);
    return out;
}

std::vector<std::pair<int, engine::Notification>> MemoryNotifications::Displayed() {
    std::vector<std::pair<int, engine::Notification>> out;
    for (auto& [id, e] : entries_)
        if (e.status == engine::NotificationStatus::Delivered && !e.cleared) out.emplace_back(id, e.n);
    return out;
}

void MemoryNotifications::CancelAllDisplayed() {
    // A separate flag hides the entry from Displayed while Status still reports Delivered.
    for (auto& [id, e] : entries_)
        if (e.status == engine::NotificationStatus::Delivered) e.cleared = true;
}

// Only a scheduled entry can be delivered, so a cancelled one stays cancelled.
void MemoryNotifications::Deliver(int id) {
    if (auto it = entries_.find(id);
        it != entries_.end() && it->second.status == engine::NotificationStatus::Scheduled)
        it->second.status = engine::NotificationStatus::Delivered;
}

namespace {
// A resource path must stay inside its type folder: no absolute paths, no "..".
bool SafeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/') return false;
    // Whole path components are compared: "a..b" passes, "a/../b" does not.
    for (auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}
}  // namespace

std::optional<std::string> FolderResources::Load(const std::string& type, const std::string& path) {
    if (!SafeRelative(type) || !SafeRelative(path)) return std::nullopt;
    // As a missing file: a pipe or a device (which may never end) or a file past the limit.
    std::string error;
    return engine::JsonDocument::ReadFile((std::filesystem::path(root_) / type / path).string(), error);
}

std::vector<std::string> FolderResources::List(const std::string& type) {
    std::vector<std::string> out;
    if (!SafeRelative(type)) return out;
    std::filesystem::path base = std::filesystem::path(root_) / type;
    std::error_code ec;
    // With the error code, a missing folder yields an empty list instead of an exception, and an
    // error while advancing ends the walk.
    for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            out.push_back(std::filesystem::relative(it->path(), base).generic_string());
    // Directory iteration order is unspecified; sorting makes runs repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// The setters erase the key from the other map, so a key has one kind at a time and the last write
// decides it.
engine::IDevicePreferences::Kind MemoryDevicePreferences::KindOf(const std::string& key) {
    if (ints_.count(key)) return Kind::Int;
    if (strings_.count(key)) return Kind::String;
    return Kind::Missing;
}

// Returns 0 for a missing key and for one holding a string; KindOf tells these from a stored 0.
int MemoryDevicePreferences::GetInt(const std::string& key) {
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
}

std::string MemoryDevicePreferences::GetString(const std::string& key) {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string() : it->second;
}

}  // namespace platform
