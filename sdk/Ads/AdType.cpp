// Names of the creation orders.
#include "sdk/Ads/AdType.h"

#include <utility>

namespace sdk {

namespace {
// Converts creation orders to text and back through one table, so both directions share the same
// names. Numbers serve as the fallback when writing and as an alternative when parsing.
constexpr std::pair<AdInitializationOrder, const char*> kOrders[] = {
    {AdInitializationOrder::Inter_Reward_Banner, "Inter_Reward_Banner"},
    {AdInitializationOrder::Inter_Banner_Reward, "Inter_Banner_Reward"},
    {AdInitializationOrder::Reward_Inter_Banner, "Reward_Inter_Banner"},
    {AdInitializationOrder::Reward_Banner_Inter, "Reward_Banner_Inter"},
    {AdInitializationOrder::Banner_Inter_Reward, "Banner_Inter_Reward"},
    {AdInitializationOrder::Banner_Reward_Inter, "Banner_Reward_Inter"},
};
}  // namespace

std::string AdInitializationOrderName(AdInitializationOrder order) {
    for (auto [o, name] : kOrders)
        if (o == order) return name;
    // A value outside the table, such as 85, becomes "85", which the parser rejects.
    return std::to_string(static_cast<uint16_t>(order));
}

std::optional<AdInitializationOrder> ParseAdInitializationOrder(const std::string& text) {
    // Numbers match in plain decimal only: "84" gives Banner_Inter_Reward, while its octal form
    // "0124" gives nothing.
    for (auto [o, name] : kOrders)
        if (text == name || text == std::to_string(static_cast<uint16_t>(o))) return o;
    return std::nullopt;
}

}  // namespace sdk
