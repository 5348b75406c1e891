// Component type table.
#include "engine/ComponentTypes.h"

#include <map>
#include <unordered_map>

namespace engine {

namespace {
// Holds two lookups: names to factories for building components, and C++ types back to names for
// describing them. Register fills both, Create reads the first and NameOf the second.
struct Table {
    struct Type {
        ComponentTypes::Factory factory;
        uint8_t frameCallbacks;
    };
    std::map<std::string, Type> byName;
    std::unordered_map<std::type_index, std::string> names;
};
Table& table() {
    // Built on first use, so registrars running during static initialisation find it ready
    // whatever order the source files initialise in.
    static Table t;
    return t;
}
}  // namespace

void ComponentTypes::Register(const std::string& name, std::type_index type, Factory factory,
                              uint8_t frameCallbacks) {
    table().byName[name] = {std::move(factory), frameCallbacks};
    table().names.emplace(type, name);
}

std::unique_ptr<Component> ComponentTypes::Create(const std::string& name) {
    auto it = table().byName.find(name);
    if (it == table().byName.end()) return nullptr;
    std::unique_ptr<Component> c = it->second.factory();
    // The factory's object starts with the default mask, so the registered one is copied in before
    // the caller attaches it.
    c->frameCallbacks_ = it->second.frameCallbacks;
    return c;
}

bool ComponentTypes::Has(const std::string& name) { return table().byName.count(name) > 0; }

std::string ComponentTypes::NameOf(const Component& c) {
    auto it = table().names.find(typeid(c));
    return it == table().names.end() ? typeid(c).name() : it->second;
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> out;
    for (auto& [name, f] : table().byName) out.push_back(name);
    return out;
}

}  // namespace engine
