// Shortest round-trip text of floating-point numbers from correctly rounded printf and strtod.
#include "sdk/shared/ToChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sdk {

namespace {

double ReadBack(const std::string& text, double) { return std::strtod(text.c_str(), nullptr); }
float ReadBack(const std::string& text, float) { return std::strtof(text.c_str(), nullptr); }

// Significant digits (no trailing zeros) and the exponent of the first: value = d.ddd x 10^exp.
struct Decimal {
    std::string digits;
    int exponent = 0;
    // The digits as the text strtod reads: all significant digits after the point.
    std::string Scientific() const { return "0." + digits + "e" + std::to_string(exponent + 1); }
};

// The correctly rounded decimal of n significant digits.
Decimal Nearest(double magnitude, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", n - 1, magnitude);
    Decimal d;
    const char* e = std::strchr(buffer, 'e');
    for (const char* c = buffer; c < e; ++c)
        if (*c != '.') d.digits += *c;
    d.exponent = std::atoi(e + 1);
    return d;
}

// The decimal of the same length one unit in the last place up or down.
Decimal Step(Decimal d, int direction) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (direction > 0) {
        for (; i >= 0 && s[static_cast<size_t>(i)] == '9'; --i) s[static_cast<size_t>(i)] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[static_cast<size_t>(i)];
        }
    } else {
        for (; i >= 0 && s[static_cast<size_t>(i)] == '0'; --i) s[static_cast<size_t>(i)] = '9';
        if (i >= 0) --s[static_cast<size_t>(i)];
        if (s[0] == '0' && s.size() > 1) {
            s.erase(s.begin());
            --d.exponent;
        }
    }
    return d;
}

template <class T>
Decimal Shortest(T magnitude) {
    const int most = std::is_same_v<T, float> ? 9 : 17;
    for (int n = 1; n < most; ++n) {
        // The nearest decimal of n digits is the one to take when it reads back; when it does not,
        // the one on the value's other side still may, where the gap below a power of two is
        // half the gap above.
        Decimal d = Nearest(static_cast<double>(magnitude), n);
        T back = ReadBack(d.Scientific(), magnitude);
        if (back == magnitude) return d;
        Decimal other = Step(d, back < magnitude ? 1 : -1);
        if (ReadBack(other.Scientific(), magnitude) == magnitude) return other;
    }
    return Nearest(static_cast<double>(magnitude), most);
}

template <class T>
std::to_chars_result Write(char* first, char* last, T value) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        Decimal d = value == 0 ? Decimal{"0", 0} : Shortest(std::fabs(value));
        while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
        const int n = static_cast<int>(d.digits.size()), e = d.exponent;
        std::string scientific = d.digits.substr(0, 1);
        if (n > 1) scientific += "." + d.digits.substr(1);
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
        scientific += exponent;
        std::string fixed;
        if (e >= n - 1) {
            // A whole number: of the texts this long, its exact digits differ from it least.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        } else if (e >= 0)
            fixed = d.digits.substr(0, static_cast<size_t>(e) + 1) + "." +
                    d.digits.substr(static_cast<size_t>(e) + 1);
        else
            fixed = "0." + std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
        text = fixed.size() <= scientific.size() ? fixed : scientific;
        if (std::signbit(value)) text.insert(text.begin(), '-');
    }
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result ShortestChars(char* first, char* last, double value) {
    return Write(first, last, value);
}
std::to_chars_result ShortestChars(char* first, char* last, float value) { return Write(first, last, value); }

}  // namespace sdk
