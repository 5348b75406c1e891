// Advertisement-type flags and the creation orders of the three mediated formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sdk {

enum class AdType : uint8_t { Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };

constexpr AdType operator|(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr AdType operator&(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr AdType operator~(AdType a) { return static_cast<AdType>(~static_cast<uint8_t>(a) & 7); }
constexpr bool HasFlag(AdType set, AdType flag) { return (set & flag) == flag; }

// Three octal digits, most significant first, each the AdType of the format made in that place.
enum class AdInitializationOrder : uint16_t {
    Inter_Reward_Banner = 161,  // 0241
    Inter_Banner_Reward = 140,  // 0214
    Reward_Inter_Banner = 273,  // 0421
    Reward_Banner_Inter = 266,  // 0412
    Banner_Inter_Reward = 84,   // 0124
    Banner_Reward_Inter = 98,   // 0142
};

std::string AdInitializationOrderName(AdInitializationOrder order);
// One of the six orders from its name or its number; nothing for anything else.
std::optional<AdInitializationOrder> ParseAdInitializationOrder(const std::string& text);

}  // namespace sdk
