// std::to_chars for every arithmetic type, floats included: the shortest text that reads back as
// the same value, in fixed or scientific form, whichever is shorter (fixed on a tie). A standard
// library without floating-point to_chars (Emscripten's libc++ 14) gets ShortestChars, which
// writes the same characters.
#pragma once

#include <charconv>
#include <type_traits>

namespace sdk {

// The shortest round-trip text of a float or double, as std::to_chars(first, last, value)
// writes it: "0.1", "1e+22", "-0", "123456790", "inf", "nan".
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ShortestChars(char* first, char* last, float value);

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    if constexpr (std::is_floating_point_v<T>)
        return ShortestChars(first, last, value);
    else
        return std::to_chars(first, last, value);
#endif
}

}  // namespace sdk
