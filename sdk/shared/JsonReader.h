// Checked reading of a JSON object into typed fields: a field of the wrong type or out of range
// is reported with its source and name and keeps its current (default) value; unknown fields
// are reported too, so a misspelt setting never passes silently.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

namespace sdk {

class JsonReader {
public:
    using Report = std::function<void(const std::string&)>;

    JsonReader(const nlohmann::json& object, std::string source, Report report);

    void Bool(const char* name, bool& out);
    // Finite and within [min, max].
    void Float(const char* name, float& out, float min = std::numeric_limits<float>::lowest(),
               float max = std::numeric_limits<float>::max());
    void Double(const char* name, double& out, double min = std::numeric_limits<double>::lowest(),
                double max = std::numeric_limits<double>::max());
    void Int(const char* name, int32_t& out, int32_t min = std::numeric_limits<int32_t>::min(),
             int32_t max = std::numeric_limits<int32_t>::max());
    void String(const char* name, std::string& out);
    // A value named by text (or a number written as text); parse gives nothing for a bad one.
    template <class E>
    void Named(const char* name, E& out, const std::function<std::optional<E>(const std::string&)>& parse) {
        const nlohmann::json* v = Take(name);
        if (!v) return;
        std::string text = v->is_string()           ? v->get<std::string>()
                           : v->is_number_integer() ? v->dump()
                                                    : std::string();
        if (auto parsed = parse(text))
            out = *parsed;
        else
            Bad(name, "is not one of the allowed names");
    }
    // The nested object of that name, or nothing (reported) when it is not an object.
    std::optional<JsonReader> Object(const char* name);
    // The whole value of a field, unchecked; for callers that read it themselves.
    const nlohmann::json* Raw(const char* name) { return Take(name); }
    // Reports every field that no read asked for.
    void ReportUnknown(const std::set<std::string>& ignored = {});

    bool ok() const { return ok_; }
    const std::string& source() const { return source_; }

private:
    const nlohmann::json* Take(const char* name);
    void Bad(const char* name, const std::string& why);
    // A finite number that fits T and lies within [min, max].
    template <class T>
    void Number(const char* name, T& out, T min, T max);

    const nlohmann::json& object_;
    std::string source_;
    Report report_;
    std::set<std::string> read_;
    bool ok_ = true;
};

}  // namespace sdk
