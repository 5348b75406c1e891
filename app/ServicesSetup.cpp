// Service wiring shared by the headless and desktop front ends.
#include "app/ServicesSetup.h"

#include <cstdio>
#include <vector>

#include "platform/store/DataPaths.h"
#include "platform/store/SqliteNotifications.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace app {

RuntimeServices MakeServices(const Options& options, bool echoLog) {
    RuntimeServices s;
    auto report = [](const std::string& message) {
        std::fprintf(stderr, "hive-island: %s\n", message.c_str());
    };
    s.contentDir = options.contentDir.empty()
                       ? platform::DataPaths::ContentFolder(platform::DataPaths::ProgramFolder(),
                                                            HIVE_BUILD_TREE, HIVE_CONTENT_DIR)
                       : options.contentDir;
    if (s.contentDir.empty()) {
        report("no content folder beside the program or in ../share/hive-island; name one with --content");
        s.failure = ExitCode::BadInput;
        return s;
    }
    s.recorded = std::make_shared<platform::HeadlessServices>(s.contentDir);
    s.recorded->log = std::make_shared<platform::RecordingLog>(echoLog);
    s.engine = s.recorded->Get();
    std::string prefsPath = options.prefs.empty() ? platform::DataPaths::DefaultPrefsPath() : options.prefs;
    std::shared_ptr<platform::SqlitePreferenceStore> prefs =
        platform::SqlitePreferenceStore::Open(prefsPath, report);
    // Playing on without the store would lose every coin earned; refuse instead (the store has said
    // why, in one message).
    if (!prefs) return s;
    s.engine.prefs = prefs;
    std::string notificationsPath = options.prefs.empty() ? platform::DataPaths::DefaultNotificationsPath()
                                                          : options.prefs + ".notifications";
    if (auto notifications = platform::SqliteNotifications::Open(notificationsPath, report))
        s.engine.notifications = std::shared_ptr<platform::SqliteNotifications>(std::move(notifications));
    s.ok = true;
    return s;
}

int FinishSaving(engine::IPreferenceStore& prefs) {
    if (prefs.Flush()) return 0;
    std::vector<std::string> keys = prefs.Unsaved();
    std::string list;
    // Two keys coins and level become "coins", "level" in the message, with the count 2 and the
    // word values.
    for (const std::string& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
    std::fprintf(stderr,
                 "hive-island: progress not saved: the preference store could not write %zu %s (%s); the "
                 "progress they hold is lost\n",
                 keys.size(), keys.size() == 1 ? "value" : "values", list.c_str());
    return Code(ExitCode::UnsavedProgress);
}

void SwitchSceneIfAsked(engine::World& world, engine::SceneLoader& loader, RuntimeServices& services) {
    auto& asked = services.recorded->scenes->requested;
    if (asked.empty()) return;
    // Only the latest request counts. The name is copied because clear() destroys the strings, and
    // clearing before the load leaves a request made during it for the next call.
    std::string name = asked.back();
    asked.clear();
    // The roots are collected first because destroying them changes the list being walked; they
    // then go in reverse order.
    std::vector<engine::GameObject*> doomed;
    for (engine::GameObject* root : world.roots())
        if (!root->dontDestroyOnLoad) doomed.push_back(root);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) world.DestroyImmediate(**it);
    try {
        loader.LoadScene(name);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "hive-island: scene refused: %s\n", e.what());
    }
}

}  // namespace app
