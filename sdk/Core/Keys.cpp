// Loading and checking the keys file.
#include "sdk/Core/Keys.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/World.h"
#include "engine/scene/JsonDocument.h"
#include "sdk/Core/SdkState.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"

namespace sdk {

namespace {
// Holds the keys for one SDK run and fills them on first request. A getter locks, loads the
// default source if nothing has been loaded yet, and returns a copy; LoadFromText fills the same
// values from given text instead. Both routes end in Parse, which checks entries against a rule
// table. The loaded flag is set on failure as well, so a bad source is reported once and not read
// again by the getters.
struct Values {
    bool loaded = false;
    std::string max, singularApi, singularSecret;
};
std::mutex& KeysMutex() {
    static std::mutex m;
    return m;
}
SdkLocal<Values> values;

// The unsigned char parameter matters: the character tests are undefined for negative values,
// which a plain char above 127 can be. An empty string passes, so the length has to be checked
// separately.
bool AllOf(const std::string& s, int (*pred)(int)) {
    return std::all_of(s.begin(), s.end(), [pred](unsigned char c) { return pred(c) != 0; });
}
int MaxKeyChar(int c) { return std::isalnum(c) || c == '-' || c == '_'; }
int LowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
int Printable(int c) { return std::isgraph(c); }

// The member pointer tells Parse which string to fill, so a further key needs a field and a table
// row but no new parsing code.
struct Rule {
    const char* name;
    std::string Values::*field;
    size_t length;
    int (*pred)(int);
    const char* form;
};
const Rule kRules[] = {
    {"TIDEWELL_MAX_KEY", &Values::max, 86, MaxKeyChar, "86 letters, digits, '-' or '_'"},
    {"TIDEWELL_SINGULAR_API_KEY", &Values::singularApi, 18, Printable, "18 visible characters"},
    {"TIDEWELL_SINGULAR_SECRET_KEY", &Values::singularSecret, 32, LowerHex,
     "32 lower-case hexadecimal digits"},
};

void Parse(Values& out, const std::string& text, const std::string& source) {
    // Starts from empty, so keys of an earlier load never survive next to those of a new one.
    out = Values{};
    out.loaded = true;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        TidewellLogger::Error("Keys file " + source + " is not a JSON object; no keys are set");
        return;
    }
    for (const Rule& rule : kRules) {
        auto it = j.find(rule.name);
        if (it == j.end() || !it->is_string()) {
            TidewellLogger::Error(std::string(rule.name) + " is missing from " + source + " or is not text");
            // The field stays empty and the remaining keys are still read.
            continue;
        }
        std::string v = it->get<std::string>();
        // A wrong form only warns and the value is stored all the same: an 85-character mediation
        // key is reported, then used.
        if (v.size() != rule.length || !AllOf(v, rule.pred))
            TidewellLogger::Warn(std::string(rule.name) + " in " + source + " is not in the expected form (" +
                                 rule.form + ")");
        out.*rule.field = std::move(v);
    }
}

void LoadDefault(Values& out) {
    if (const char* file = std::getenv(Keys::kFileVariable); file && *file) {
        std::string error;
        std::optional<std::string> text = engine::JsonDocument::ReadFile(file, error);
        if (!text) {
            out = Values{};
            out.loaded = true;
            TidewellLogger::Error(std::string("The keys file named by ") + Keys::kFileVariable +
                                  " cannot be read");
            return;
        }
        Parse(out, *text, Keys::kFileVariable);
        return;
    }
    std::optional<std::string> text;
    if (engine::World::HasCurrent())
        if (auto& r = engine::World::Current().services().resources)
            text = r->Load(TidewellSettings::kResourceType, Keys::kResourcePath);
    std::string source = std::string(TidewellSettings::kResourceType) + "/" + Keys::kResourcePath;
    if (!text) {
        out = Values{};
        out.loaded = true;
        TidewellLogger::Error("Keys file " + source + " is missing; no keys are set");
        return;
    }
    Parse(out, *text, source);
}

std::string Get(std::string Values::*field) {
    // Held across the load, so two threads asking first cannot both read the file. The mutex is
    // not recursive: Parse and LoadDefault rely on the caller's lock and must not take it or call
    // a getter.
    std::lock_guard lock(KeysMutex());
    if (!values->loaded) LoadDefault(values);
    return values.value().*field;
}
}  // namespace

std::string Keys::TIDEWELL_MAX_KEY() { return Get(&Values::max); }
std::string Keys::TIDEWELL_SINGULAR_API_KEY() { return Get(&Values::singularApi); }
std::string Keys::TIDEWELL_SINGULAR_SECRET_KEY() { return Get(&Values::singularSecret); }

// Called before the first getter, this keeps the default source from being read at all; called
// later, it replaces all three keys.
void Keys::LoadFromText(const std::string& text, const std::string& source) {
    std::lock_guard lock(KeysMutex());
    Parse(values, text, source);
}

}  // namespace sdk
