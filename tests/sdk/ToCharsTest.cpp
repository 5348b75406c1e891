// ShortestChars, the browser build's floating-point to_chars, writes what the standard library's
// to_chars writes: the same digits, the same choice of fixed or scientific form.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "sdk/shared/ToChars.h"

namespace {

template <class T>
std::string Standard(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "error";
}

template <class T>
std::string Shortest(T value) {
    char buffer[64];
    auto [end, ec] = sdk::ShortestChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "error";
}

}  // namespace

TEST(ShortestChars, WritesWhatToCharsWritesForEdgeValues) {
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              0.5,
                              -0.5,
                              1,
                              8,
                              30,
                              19.983334,
                              1e-5,
                              1e-4,
                              0.001,
                              123456,
                              1234567,
                              1e15,
                              1e16,
                              1e21,
                              1e22,
                              1e23,
                              9007199254740993.0,
                              123456789012345680.0,
                              5e-324,
                              DBL_MIN,
                              DBL_MAX,
                              std::ldexp(1.0, 1000),  // powers of two: a narrower gap below
                              std::ldexp(1.0, -1000),
                              std::ldexp(1.0, 60),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              2.0 / 3.0};
    for (double v : doubles) EXPECT_EQ(Shortest(v), Standard(v)) << "double " << Standard(v);
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            19.983334f,
                            0.3f,
                            16777216.0f,
                            16777217.0f,
                            123456789.0f,
                            1e-45f,
                            FLT_MIN,
                            FLT_MAX,
                            1e10f,
                            std::ldexp(1.0f, 100),
                            std::ldexp(1.0f, -100),
                            7.0e-10f,
                            2.0f / 3.0f,
                            -std::numeric_limits<float>::infinity()};
    for (float v : floats) EXPECT_EQ(Shortest(v), Standard(v)) << "float " << Standard(v);
    EXPECT_EQ(Shortest(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(ShortestChars, WritesWhatToCharsWritesForRandomBitPatternsAndShortDecimals) {
    std::mt19937_64 random(26);
    int mismatches = 0;
    for (int i = 0; i < 20000 && mismatches < 10; ++i) {
        double d = std::bit_cast<double>(random());
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Numbers people write: a few digits at any scale.
        double written =
            static_cast<double>(random() % 100000) * std::pow(10.0, static_cast<int>(random() % 40) - 20);
        for (double v : {d, written}) {
            if (std::isnan(v)) continue;
            if (Shortest(v) != Standard(v)) {
                ++mismatches;
                ADD_FAILURE() << "double " << Standard(v) << " written as " << Shortest(v);
            }
        }
        for (float v : {f, static_cast<float>(written)}) {
            if (std::isnan(v)) continue;
            if (Shortest(v) != Standard(v)) {
                ++mismatches;
                ADD_FAILURE() << "float " << Standard(v) << " written as " << Shortest(v);
            }
        }
    }
}

TEST(ShortestChars, ReportsABufferTooSmall) {
    char buffer[4];
    auto [end, ec] = sdk::ShortestChars(buffer, buffer + sizeof buffer, 0.125);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, buffer + sizeof buffer);
}
