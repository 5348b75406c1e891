// Text forms of floats and booleans.
#include "sdk/shared/Format.h"

#include <charconv>
#include <cmath>

#include "sdk/shared/ToChars.h"

namespace sdk {

std::string Format::Float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string Format::Bool(bool value) { return value ? "True" : "False"; }

}  // namespace sdk
