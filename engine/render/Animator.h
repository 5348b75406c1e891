// Animation state of a model: bool parameters and triggers by name, read by the renderer.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/Component.h"

namespace engine {

class Animator : public Component {
public:
    std::string controller;  // the animation set the renderer plays; scene content
    float speed = 1;

    void Reflect(Fields& f) override;

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a renderer consumes it or it is reset.
    void SetTrigger(const std::string& name) { triggers_.insert(name); }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    // Reads and clears a trigger: true once per SetTrigger.
    bool ConsumeTrigger(const std::string& name) { return triggers_.erase(name) > 0; }

    const std::map<std::string, bool>& bools() const { return bools_; }

private:
    std::map<std::string, bool> bools_;
    std::set<std::string> triggers_;
};

}  // namespace engine
