// The step table.
#include "app/ScenarioSteps.h"

#include <map>

namespace app {

namespace {
// Holds the step kinds in a function-local static, so the table exists even when a registrar in
// another file runs first during static initialisation.
std::map<std::string, StepKind>& table() {
    static std::map<std::string, StepKind> t;
    return t;
}
}  // namespace

void ScenarioSteps::Register(const std::string& key, StepCheck check, StepHandler handler) {
    // A repeated key replaces the earlier pair.
    table()[key] = {std::move(check), std::move(handler)};
}

const StepKind* ScenarioSteps::Find(const std::string& key) {
    auto it = table().find(key);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace app
