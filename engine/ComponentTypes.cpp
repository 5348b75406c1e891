// Component type table.
#include "engine/ComponentTypes.h"

#include <map>
#include <unordered_map>

namespace engine {

namespace {
struct Table {
    std::map<std::string, ComponentTypes::Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

void ComponentTypes::Register(const std::string& name, std::type_index type, Factory factory) {
    table().byName[name] = std::move(factory);
    table().names.emplace(type, name);
}

std::unique_ptr<Component> ComponentTypes::Create(const std::string& name) {
    auto it = table().byName.find(name);
    return it == table().byName.end() ? nullptr : it->second();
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
