// Integer arithmetic of the ledger and the stored counts: a result past the 32-bit range stops at
// its end instead of wrapping (or, for signed integers, being undefined).
#pragma once

#include <climits>

namespace game {

inline int AddSaturating(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

inline int SubtractSaturating(int a, int b) {
    int difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? INT_MAX : INT_MIN;
}

}  // namespace game
