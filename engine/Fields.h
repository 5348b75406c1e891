// Reflection of a component's scene-set fields, declared once in Reflect and read by the
// scene loader, the state dump, copying and the inspector.
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

using FieldValue = std::variant<bool*, int*, float*, std::string*, Vector2*, Vector3*, Color*, RefBase*>;

// Lets one visitor handle fields of many types without being a template itself. The call operators
// turn a field reference into a typed pointer for Visit, or wrap a vector for VisitList. These
// pointers aim at the component's own memory, so a visitor's writes land there directly.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual FieldValue at(size_t i) = 0;
};

template <class T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    // Growing can move the elements, so pointers taken from at() before a resize must be fetched
    // again.
    void resize(size_t n) override { v_.resize(n); }
    FieldValue at(size_t i) override {
        if constexpr (std::is_base_of_v<RefBase, T>)
            return static_cast<RefBase*>(&v_[i]);
        else
            return &v_[i];
    }

private:
    std::vector<T>& v_;
};

class Fields {
public:
    virtual ~Fields() = default;
    virtual void Visit(const char* name, FieldValue value) = 0;
    virtual void VisitList(const char* name, ListAccess& list) = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        if constexpr (std::is_base_of_v<RefBase, T>) {
            Visit(name, static_cast<RefBase*>(&value));
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(sizeof(T) == sizeof(int), "reflected enums are int-sized");
            // A visitor sees an enum as a plain int, which is why its size must match.
            Visit(name, reinterpret_cast<int*>(&value));
        } else {
            Visit(name, &value);
        }
    }
    template <class T>
    void operator()(const char* name, std::vector<T>& list) {
        // The wrapper lives only for this call, so a visitor must not keep the reference.
        VectorAccess<T> access(list);
        VisitList(name, access);
    }
};

}  // namespace engine
