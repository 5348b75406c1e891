// Typed, checked field reads from JSON objects.
#include "sdk/shared/JsonReader.h"

#include <charconv>
#include <cmath>

#include "sdk/shared/ToChars.h"

namespace sdk {

namespace {
// Shortest text that reads back as the same value: "0", "0.5", "8".
template <class T>
std::string Text(T value) {
    char buffer[64];
    auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The allowed range as a person would write it; a bound at the type's own limit goes unsaid.
template <class T>
std::string Allowed(T min, T max) {
    // A minimum of 0 with the default maximum gives "at least 0"; an int32_t with neither bound
    // narrowed gives "a 32-bit whole number".
    const bool low = min > std::numeric_limits<T>::lowest(), high = max < std::numeric_limits<T>::max();
    if (low && high) return "between " + Text(min) + " and " + Text(max);
    if (low) return "at least " + Text(min);
    if (high) return "at most " + Text(max);
    return std::is_integral_v<T> ? "a " + Text(sizeof(T) * 8) + "-bit whole number" : "a finite number";
}
}  // namespace

// Only a reference to the object is kept, so the JSON must outlive the reader.
JsonReader::JsonReader(const nlohmann::json& object, std::string source, Report report)
    : object_(object), source_(std::move(source)), report_(std::move(report)) {}

const nlohmann::json* JsonReader::Take(const char* name) {
    // Noted before the lookup, so a field that is absent or later refused still counts as known to
    // ReportUnknown.
    read_.insert(name);
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

void JsonReader::Bad(const char* name, const std::string& why) {
    // Cleared even when there is no report function, so ok() still tells of the bad field.
    ok_ = false;
    if (report_) report_(source_ + ": field \"" + name + "\" " + why + "; the default is kept");
}

void JsonReader::Bool(const char* name, bool& out) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        Bad(name, "must be true or false");
}

// The range is checked as a double before narrowing: 1e39 read into a float is above its maximum
// and is refused, never cast. On refusal out is left as it was.
template <class T>
void JsonReader::Number(const char* name, T& out, T min, T max) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    if (!v->is_number()) return Bad(name, "must be a number");
    double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) return Bad(name, "must be " + Allowed(min, max));
    out = static_cast<T>(d);
}

void JsonReader::Double(const char* name, double& out, double min, double max) {
    Number(name, out, min, max);
}

void JsonReader::Float(const char* name, float& out, float min, float max) { Number(name, out, min, max); }

// Stricter than Number: 3.0 is refused because it is stored as a floating value. The comparison is
// in 64 bits, so 3000000000 is reported instead of wrapping.
void JsonReader::Int(const char* name, int32_t& out, int32_t min, int32_t max) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    if (!v->is_number_integer()) return Bad(name, "must be a whole number");
    auto i = v->get<int64_t>();
    if (i < min || i > max) return Bad(name, "must be " + Allowed(min, max));
    out = static_cast<int32_t>(i);
}

void JsonReader::String(const char* name, std::string& out) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    // Null means empty text here, whereas Bool and the number reads refuse it.
    if (v->is_string())
        out = v->get<std::string>();
    else if (v->is_null())
        out.clear();
    else
        Bad(name, "must be text");
}

std::optional<JsonReader> JsonReader::Object(const char* name) {
    const nlohmann::json* v = Take(name);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        Bad(name, "must be an object");
        return std::nullopt;
    }
    // The nested reader keeps its own ok flag and set of read names, so its caller checks ok() and
    // calls ReportUnknown on it separately. Its source grows by the name, so a message shows the
    // path to the field.
    return JsonReader(*v, source_ + ": " + name, report_);
}

// Call it after the last read, since a field not yet asked for counts as unknown. It leaves ok()
// unchanged.
void JsonReader::ReportUnknown(const std::set<std::string>& ignored) {
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!read_.count(it.key()) && !ignored.count(it.key()) && report_)
            report_(source_ + ": unknown field \"" + it.key() + "\" is ignored");
}

}  // namespace sdk
