// Checks the fields of one scenario step (or of an object inside it) before any step runs, and
// keeps the first problem as a message naming the field, what it takes and what it holds.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace app {

class StepFields {
public:
    enum class Need { Required, Optional };

    // prefix names the object in messages when it is not the step itself (e.g. "check.").
    StepFields(const nlohmann::json& object, float frameTime, std::string prefix = "");

    StepFields& Text(const char* key, Need need = Need::Required);
    StepFields& Choice(const char* key, std::initializer_list<const char*> choices,
                       Need need = Need::Required);
    StepFields& Flag(const char* key, Need need = Need::Required);
    // An integer from 0 up to what an int holds.
    StepFields& Count(const char* key, Need need = Need::Required);
    StepFields& Integer(const char* key, Need need = Need::Required);
    // A number a float holds, at least min.
    StepFields& Number(const char* key, double min, Need need = Need::Required);
    // Seconds that a count of frames of the run's frame time covers.
    StepFields& Seconds(const char* key, Need need = Need::Required);
    // An array of n numbers that floats hold.
    StepFields& Vector(const char* key, size_t n, Need need = Need::Required);
    StepFields& Object(const char* key, Need need = Need::Required);
    // Any value at all.
    StepFields& Present(const char* key);
    // An object whose values are integers (and strings, when strings is set).
    StepFields& IntegerMap(const char* key, bool strings = false);

    // The first problem found, or nothing.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    // The value at key, or null when it is absent (a failure when it is required); also null
    // once a problem is known, so later checks stay quiet.
    const nlohmann::json* Get(const char* key, Need need, const char* expected);
    void Fail(const char* key, const std::string& expected, const nlohmann::json& got);

    const nlohmann::json& object_;
    float frameTime_;
    std::string prefix_;
    std::optional<std::string> failure_;
};

inline constexpr StepFields::Need kOptional = StepFields::Need::Optional;

// A check step's comparison: nothing when actual is what was expected (as JSON, numbers within the
// tolerance, element-wise for arrays), else "what: expected ..., got ...".
std::optional<std::string> Expect(const std::string& what, const nlohmann::json& expected,
                                  const nlohmann::json& actual, double tolerance = 0);

}  // namespace app
