// The declarations of per-run values and each world's copies of them.
#include "engine/WorldLocal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
// Declarations happen at static initialisation, but a function-local WorldLocal may declare
// itself later, while other worlds run on other threads.
std::mutex& DeclarationsMutex() {
    static std::mutex m;
    return m;
}
std::vector<WorldLocals::Factory>& Factories() {
    static std::vector<WorldLocals::Factory> factories;
    return factories;
}
}  // namespace

void detail::NoCurrentWorld() {
    std::fputs("hive-island: a per-run value was used on a thread with no current world\n", stderr);
    std::abort();
}

size_t WorldLocals::Declare(Factory make) {
    std::lock_guard lock(DeclarationsMutex());
    Factories().push_back(std::move(make));
    return Factories().size() - 1;
}

void* WorldLocals::Make(size_t id) {
    Factory make;
    {
        std::lock_guard lock(DeclarationsMutex());
        make = Factories().at(id);
    }
    if (id >= values_.size()) values_.resize(id + 1);
    values_[id] = make();
    return values_[id].get();
}

void WorldLocals::Clear() {
    for (auto it = values_.rbegin(); it != values_.rend(); ++it) it->reset();
    values_.clear();
}

}  // namespace engine
