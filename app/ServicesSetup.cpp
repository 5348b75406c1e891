// Service wiring shared by the headless and desktop front ends.
#include "app/ServicesSetup.h"

#include <cstdio>

namespace app {

RuntimeServices MakeServices(const Options& options, bool echoLog) {
    RuntimeServices s;
    s.contentDir = options.contentDir.empty() ? std::string(HIVE_CONTENT_DIR) : options.contentDir;
    s.recorded = std::make_shared<platform::HeadlessServices>(s.contentDir);
    s.recorded->log = std::make_shared<platform::RecordingLog>(echoLog);
    s.engine = s.recorded->Get();
    s.ok = true;
    return s;
}

void SwitchSceneIfAsked(engine::World& world, engine::SceneLoader& loader, RuntimeServices& services) {
    auto& asked = services.recorded->scenes->requested;
    if (asked.empty()) return;
    std::string name = asked.back();
    asked.clear();
    while (!world.roots().empty()) world.DestroyImmediate(*world.roots().back());
    try {
        loader.LoadScene(name);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "hive-island: scene refused: %s\n", e.what());
    }
}

}  // namespace app
