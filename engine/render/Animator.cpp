// Animator parameters.
#include "engine/render/Animator.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace engine {

HIVE_COMPONENT(Animator)

void Animator::Reflect(Fields& f) {
    f("controller", controller);
    f("speed", speed);
}

bool Animator::GetBool(const std::string& name) const {
    // Using find keeps a query from inserting an entry, as operator[] would, into the map that
    // bools() exposes.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

}  // namespace engine
