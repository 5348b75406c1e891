// The services a run of the game uses: the persistent preference store plus recording or
// desktop back ends, and switching scenes when the game asks.
#pragma once

#include <memory>
#include <string>

#include "app/ExitCode.h"
#include "app/Options.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"
#include "platform/headless/HeadlessServices.h"

namespace app {

struct RuntimeServices {
    bool ok = false;
    ExitCode failure = ExitCode::OutputFailed;  // why not ok: no content (bad input) or no store
    std::string contentDir;
    std::shared_ptr<platform::HeadlessServices> recorded;  // the recording back ends
    engine::Services engine;                               // what the world uses
};

// Opens the preference store (--prefs or the user's data folder) and the other services;
// reports problems on stderr.
RuntimeServices MakeServices(const Options& options, bool echoLog);

// A last try at storing what failed writes left unstored; when some still cannot be stored, says which on
// stderr and returns the code of ExitCode::UnsavedProgress, else 0.
int FinishSaving(engine::IPreferenceStore& prefs);

// Replaces the world's objects with the scene the game asked for, if it asked during the frame.
void SwitchSceneIfAsked(engine::World& world, engine::SceneLoader& loader, RuntimeServices& services);

}  // namespace app
