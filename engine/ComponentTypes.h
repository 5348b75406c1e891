// The table of component types by name, filled by static registrars, used by the scene loader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Component.h"

namespace engine {

class ComponentTypes {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(const std::string& name, std::type_index type, Factory factory,
                         uint8_t frameCallbacks = Component::kAllFrameCallbacks);
    static std::unique_ptr<Component> Create(const std::string& name);  // null when unknown
    static bool Has(const std::string& name);
    // Registered name of a component's type, or its C++ type name when not registered.
    static std::string NameOf(const Component& c);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentTypes::Register(
            name, typeid(T), [] { return std::make_unique<T>(); }, Component::FrameCallbacksOf<T>());
    }
};

}  // namespace engine

// Registers a component type under its name for the scene loader; use once, in its .cpp.
#define HIVE_COMPONENT(Type) static const ::engine::ComponentRegistrar<Type> hiveRegistrar_##Type{#Type};
