// The step table.
#include "app/ScenarioSteps.h"

#include <map>

namespace app {

namespace {
std::map<std::string, StepHandler>& table() {
    static std::map<std::string, StepHandler> t;
    return t;
}
}  // namespace

void ScenarioSteps::Register(const std::string& key, StepHandler handler) { table()[key] = std::move(handler); }

const StepHandler* ScenarioSteps::Find(const std::string& key) {
    auto it = table().find(key);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace app
