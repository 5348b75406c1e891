// A multicast callback list whose handlers may be added and removed from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

// Names one handler of an Event so that it can be removed again; 0 names none.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

// The handler list is an immutable snapshot replaced whole under a lock, so adding or removing
// never disturbs an invocation in progress: an invocation runs the handlers present when it began.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler at the end; an empty handler is ignored and gets the empty token.
    EventToken Add(Handler handler) {
        if (!handler) return {};
        std::lock_guard lock(mutex_);
        EventToken token{++lastId_};
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back({token, std::move(handler)});
        list_ = std::move(next);
        return token;
    }
    // Removes the handler the token names; removing an absent one does nothing.
    bool Remove(EventToken token) {
        if (!token) return false;
        std::lock_guard lock(mutex_);
        if (!list_) return false;
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (!(e.token == token)) next->push_back(e);
        bool removed = next->size() != list_->size();
        if (removed) list_ = next->empty() ? nullptr : std::move(next);
        return removed;
    }
    // Removes the handler behind token (if any) and adds handler, so it is registered once.
    void Replace(EventToken& token, Handler handler) {
        Remove(token);
        token = Add(std::move(handler));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        list_.reset();
    }
    bool HasHandlers() const { return Snapshot() != nullptr; }
    size_t Count() const {
        auto s = Snapshot();
        return s ? s->size() : 0;
    }
    // Runs the handlers present now, in the order they were added.
    void Invoke(Args... args) const {
        ForEach([&](const Handler& h) { h(args...); });
    }
    // Runs the handlers present now and removes exactly those (handlers added meanwhile stay).
    void InvokeOnceAndClear(Args... args) {
        ForEachOnceAndClear([&](const Handler& h) { h(args...); });
    }
    // As Invoke, but each handler is run by call(handler), which may guard it.
    template <class Call>
    void ForEach(Call&& call) const {
        auto s = Snapshot();
        if (!s) return;
        for (const Entry& e : *s) call(e.handler);
    }
    // As InvokeOnceAndClear, with each handler run by call(handler).
    template <class Call>
    void ForEachOnceAndClear(Call&& call) {
        std::shared_ptr<const List> s;
        {
            std::lock_guard lock(mutex_);
            s = std::move(list_);
        }
        if (!s) return;
        for (const Entry& e : *s) call(e.handler);
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
    uint64_t lastId_ = 0;
};

}  // namespace sdk
