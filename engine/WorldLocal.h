// Per-run values: each World holds its own copy of every WorldLocal; the static facades the game
// names (Time, Screen, GamePlay::instance, ...) are WorldLocals, so they read the current world's.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The copies one world owns, made on first use from each WorldLocal's initial value.
class WorldLocals {
public:
    using Factory = std::function<std::shared_ptr<void>()>;

    // Called once per WorldLocal (at static initialisation); returns its index.
    static size_t Declare(Factory make);

    template <class T>
    T& Get(size_t id) {
        if (id < values_.size() && values_[id]) return *static_cast<T*>(values_[id].get());
        return *static_cast<T*>(Make(id));
    }

    // Destroys the copies in reverse order of declaration, while the world is still current.
    void Clear();

private:
    void* Make(size_t id);
    std::vector<std::shared_ptr<void>> values_;
};

namespace detail {
// Set by World while it is current on this thread.
inline thread_local WorldLocals* currentLocals = nullptr;
[[noreturn]] void NoCurrentWorld();
}  // namespace detail

inline WorldLocals& CurrentWorldLocals() {
    if (!detail::currentLocals) detail::NoCurrentWorld();
    return *detail::currentLocals;
}

// Store picks the copies to read: the current world's by default; a part of the run that can be
// renewed whole (the SDK's state on a fresh start) keeps its values in locals of its own.
template <class T, WorldLocals& (*Store)() = CurrentWorldLocals>
class WorldLocal {
public:
    // The value each world starts with: T() or T(initial...).
    WorldLocal() : id_(WorldLocals::Declare([] { return std::shared_ptr<void>(std::make_shared<T>()); })) {}
    template <class... Args>
    explicit WorldLocal(Args... initial)
        : id_(WorldLocals::Declare(
              [initial...] { return std::shared_ptr<void>(std::make_shared<T>(initial...)); })) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    T& value() const { return Store().template Get<T>(id_); }
    // The copy of one world, whichever is current (for the world's own code).
    T& in(WorldLocals& locals) const requires(Store == CurrentWorldLocals) {
        return locals.template Get<T>(id_);
    }
    operator T&() const { return value(); }
    explicit operator bool() const requires std::is_class_v<T> && std::is_constructible_v<bool, T&> {
        return static_cast<bool>(value());
    }
    template <class... A>
    decltype(auto) operator()(A&&... args) const requires std::is_invocable_v<T&, A...> {
        return value()(std::forward<A>(args)...);
    }

    template <class U>
    WorldLocal& operator=(U&& v) {
        value() = std::forward<U>(v);
        return *this;
    }
    template <class U>
    WorldLocal& operator+=(U&& v) {
        value() += std::forward<U>(v);
        return *this;
    }
    template <class U>
    WorldLocal& operator-=(U&& v) {
        value() -= std::forward<U>(v);
        return *this;
    }
    T& operator++() { return ++value(); }
    T& operator--() { return --value(); }
    T operator++(int) { return value()++; }
    T operator--(int) { return value()--; }

    // Pointers and handles are reached through; any other value is reached as a pointer.
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T>) {
            return value();
        } else if constexpr (requires(T & t) { t.operator->(); }) {
            return (value());
        } else {
            return &value();
        }
    }
    decltype(auto) operator*() const requires requires(T& t) { *t; }
    { return *value(); }
    template <class I>
    decltype(auto) operator[](I&& i) const requires requires(T& t, I&& i) {
        t[std::forward<I>(i)];
    }
    { return value()[std::forward<I>(i)]; }

private:
    size_t id_;
};

}  // namespace engine
