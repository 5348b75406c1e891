// Service facades; a missing service makes its calls do nothing.
#include "engine/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/World.h"

namespace engine {

namespace {
// Each call looks up the current world's services afresh, so a facade follows whichever world is
// current and needs no setup. The lookup gives null when there is no world, and each caller then
// tests its own service pointer too. Integer reads fall back to the caller's default, and log
// lines go to stderr instead. A preference batch differs: it holds on to the store it began on.
Services* services() { return World::HasCurrent() ? &World::Current().services() : nullptr; }

void Write(LogLevel level, const std::string& message) {
    Services* s = services();
    if (s && s->log)
        s->log->Write(level, message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}
}  // namespace

void Log::Info(const std::string& m) { Write(LogLevel::Info, m); }
void Log::Warning(const std::string& m) { Write(LogLevel::Warning, m); }
void Log::Error(const std::string& m) { Write(LogLevel::Error, m); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    Services* s = services();
    return s && s->prefs ? s->prefs->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (Services* s = services(); s && s->prefs) s->prefs->SetInt(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Services* s = services();
    return s && s->prefs && s->prefs->HasKey(key);
}

PlayerPrefs::Batch::Batch() {
    // Keeping the shared pointer makes EndBatch reach the store that got BeginBatch, even if
    // another world is current by then.
    if (Services* s = services()) store_ = s->prefs;
    if (store_) store_->BeginBatch();
}

PlayerPrefs::Batch::~Batch() {
    if (store_) store_->EndBatch();
}

void Haptics::LightImpact() {
    if (Services* s = services(); s && s->haptics) s->haptics->LightImpact();
}

bool Application::IsAllowedUrl(const std::string& url) {
    std::string lower(url.size(), ' ');
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can give for non-ASCII bytes.
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* scheme : {"http://", "https://", "market://", "itms-apps://"}) {
        std::string s = scheme;
        if (lower.rfind(s, 0) == 0 && lower.size() > s.size()) {
            // No control characters or spaces: they could smuggle arguments to the opener.
            return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; });
        }
    }
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("Refused to open URL \"" + url + "\": only http, https and store links are opened");
        return false;
    }
    Services* s = services();
    return s && s->urls && s->urls->Open(url);
}

void Application::LoadScene(const std::string& name) {
    if (Services* s = services(); s && s->scenes) s->scenes->LoadScene(name);
}

}  // namespace engine
