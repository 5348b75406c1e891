// Field checks of scenario steps.
#include "app/StepFields.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "app/FrameCount.h"
#include "engine/scene/JsonDocument.h"

namespace app {

using engine::JsonDocument;
using nlohmann::json;

// Checks JSON fields through chained calls and keeps the first problem as a message. Each check
// asks Get for the value, tests its type or range, and hands a bad one to Fail; after the first
// failure Get returns null, so the rest of the chain does nothing. The caller reads failure() at
// the end. The JSON object is held by reference and must outlive the checker.
StepFields::StepFields(const json& object, float frameTime, std::string prefix)
    : object_(object), frameTime_(frameTime), prefix_(std::move(prefix)) {}

// Only the first call has an effect. With prefix "check." and key "count" the message names the
// field "check.count".
void StepFields::Fail(const char* key, const std::string& expected, const json& got) {
    if (!failure_)
        failure_ =
            "field \"" + prefix_ + key + "\": expected " + expected + ", got " + JsonDocument::Quote(got);
}

// Null means there is nothing to test, not that a problem was found: an absent optional field, an
// earlier failure and a value that is no object all give it. A key holding JSON null does count as
// found, so an optional field may be left out but not set to null, unless its check takes null.
const json* StepFields::Get(const char* key, Need need, const char* expected) {
    if (failure_ || !object_.is_object()) return nullptr;
    auto it = object_.find(key);
    if (it != object_.end()) return &*it;
    if (need == Need::Required) failure_ = "field \"" + prefix_ + key + "\" is missing: expected " + expected;
    return nullptr;
}

StepFields& StepFields::Text(const char* key, Need need) {
    const char* what = "a string";
    if (const json* v = Get(key, need, what); v && !v->is_string()) Fail(key, what, *v);
    return *this;
}

// The choices go into the message as well, so "a" and "b" read as: one of "a", "b".
StepFields& StepFields::Choice(const char* key, std::initializer_list<const char*> choices, Need need) {
    std::string what;
    for (const char* c : choices) what += (what.empty() ? "\"" : ", \"") + std::string(c) + "\"";
    what = "one of " + what;
    const json* v = Get(key, need, what.c_str());
    if (!v) return *this;
    if (v->is_string())
        for (const char* c : choices)
            if (*v == c) return *this;
    Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Flag(const char* key, Need need) {
    const char* what = "true or false";
    if (const json* v = Get(key, need, what); v && !v->is_boolean()) Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Count(const char* key, Need need) {
    const char* what = "a count (an integer from 0 to 2147483647)";
    // FitsInt comes first so that get<int> runs only on a value an int can hold.
    if (const json* v = Get(key, need, what); v && !(JsonDocument::FitsInt(*v) && v->get<int>() >= 0))
        Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Integer(const char* key, Need need) {
    const char* what = "an integer from -2147483648 to 2147483647";
    if (const json* v = Get(key, need, what); v && !JsonDocument::FitsInt(*v)) Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Number(const char* key, double min, Need need) {
    std::string what = "a number from " + json(min).dump() + " within the float range";
    if (const json* v = Get(key, need, what.c_str());
        v && !(JsonDocument::FitsFloat(*v) && v->get<double>() >= min))
        Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Seconds(const char* key, Need need) {
    // The longest wait a 32-bit frame count holds at this frame time.
    char longest[32];
    // For the message only; FramesFor makes the decision below. At a frame time of 0.5 the product
    // is 1073741823.5, shown as 1073741823.
    std::snprintf(longest, sizeof longest, "%.0f", std::floor(INT_MAX * static_cast<double>(frameTime_)));
    std::string what = std::string("seconds (a number from 0 to ") + longest + ")";
    if (const json* v = Get(key, need, what.c_str());
        v && !(v->is_number() && FramesFor(v->get<double>(), frameTime_)))
        Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Vector(const char* key, size_t n, Need need) {
    static const char* const names[] = {"[x]", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
    std::string what =
        std::string(n >= 1 && n <= 4 ? names[n - 1] : "an array") + " (numbers within the float range)";
    const json* v = Get(key, need, what.c_str());
    if (!v) return *this;
    // The size is compared before any element is read, which keeps the index in range; the loop
    // ends at the first element that does not fit.
    bool ok = v->is_array() && v->size() == n;
    for (size_t i = 0; ok && i < n; ++i) ok = JsonDocument::FitsFloat((*v)[i]);
    if (!ok) Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Object(const char* key, Need need) {
    const char* what = "an object";
    if (const json* v = Get(key, need, what); v && !v->is_object()) Fail(key, what, *v);
    return *this;
}

StepFields& StepFields::Present(const char* key) {
    Get(key, Need::Required, "a value");
    return *this;
}

// An empty object passes. The first bad value is reported under its own path: key "prefs" with
// entry "coins" gives "prefs.coins" after the prefix.
StepFields& StepFields::IntegerMap(const char* key, bool strings) {
    const char* what = strings ? "{\"key\": integer or string}" : "{\"key\": integer}";
    const json* v = Get(key, Need::Required, what);
    if (!v) return *this;
    if (!v->is_object()) {
        Fail(key, what, *v);
        return *this;
    }
    for (auto& [name, value] : v->items())
        if (!JsonDocument::FitsInt(value) && !(strings && value.is_string())) {
            std::string field = std::string(key) + "." + name;
            Fail(field.c_str(),
                 strings ? "an integer from -2147483648 to 2147483647 or a string"
                         : "an integer from -2147483648 to 2147483647",
                 value);
            break;
        }
    return *this;
}

namespace {

// Equal as JSON, numbers within the tolerance (element-wise for arrays).
bool Matches(const json& expected, const json& actual, double tolerance) {
    if (expected.is_number() && actual.is_number())
        return std::fabs(expected.get<double>() - actual.get<double>()) <= tolerance + 1e-9;
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], actual[i], tolerance)) return false;
        return true;
    }
    return expected == actual;
}

}  // namespace

std::optional<std::string> Expect(const std::string& what, const json& expected, const json& actual,
                                  double tolerance) {
    if (Matches(expected, actual, tolerance)) return std::nullopt;
    std::string tol = tolerance > 0 ? " (tolerance " + json(tolerance).dump() + ")" : "";
    return what + ": expected " + expected.dump() + tol + ", got " + actual.dump();
}

}  // namespace app
