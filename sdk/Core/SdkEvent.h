// An Event that is one of the SDK's per-run values: each world, and each fresh start of the SDK,
// has its own handlers. It reads as the Event it stands for.
#pragma once

#include <utility>

#include "sdk/Core/SdkState.h"
#include "sdk/shared/Event.h"

namespace sdk {

template <class... Args>
class SdkEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    Event<Args...>& value() const { return event_.value(); }
    operator Event<Args...>&() const { return value(); }

    EventToken Add(Handler handler) const { return value().Add(std::move(handler)); }
    bool Remove(EventToken token) const { return value().Remove(token); }
    void Replace(EventToken& token, Handler handler) const { value().Replace(token, std::move(handler)); }
    void Clear() const { value().Clear(); }
    bool HasHandlers() const { return value().HasHandlers(); }
    size_t Count() const { return value().Count(); }
    void Invoke(Args... args) const { value().Invoke(args...); }
    void InvokeOnceAndClear(Args... args) const { value().InvokeOnceAndClear(args...); }

private:
    SdkLocal<Event<Args...>> event_;
};

}  // namespace sdk
