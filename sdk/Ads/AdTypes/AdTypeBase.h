// The common face of the advertisement formats, and the way their outside-SDK handlers reach
// the main thread.
#pragma once

#include <functional>
#include <memory>

#include "sdk/Core/MainThreadDispatcher.h"

namespace sdk {

class AdTypeBase {
public:
    virtual ~AdTypeBase() = default;
    virtual bool IsReady() = 0;
    virtual bool Show() = 0;
    virtual void Dispose() = 0;

protected:
    // A handler for an outside SDK's event that calls method on the main thread: at once when
    // the SDK calls back there, through the dispatcher otherwise. It holds the object weakly,
    // so a call that arrives after the format was dropped does nothing.
    template <class T, class... Params>
    static auto OnMainThread(const std::shared_ptr<T>& self, void (T::*method)(Params...)) {
        std::weak_ptr<T> weak = self;
        return [weak, method, main = MainThreadDispatcher::Main()](auto... args) {
            main.Run([weak, method, args...] {
                if (auto s = weak.lock()) ((*s).*method)(args...);
            });
        };
    }
};

}  // namespace sdk
