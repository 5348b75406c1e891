// The headless front end: loads a scene, runs it for a time or a scenario, dumps its state.
#pragma once

#include <functional>
#include <memory>

#include "app/Options.h"
#include "app/ServicesSetup.h"
#include "engine/scene/SceneDocuments.h"

namespace app {

// Pictures the world at the end of a run (the screenshot of a scenario's final state); returns
// an exit code.
using FinalFrame = std::function<int(engine::World&, RuntimeServices&)>;

// Runs the scenario (checked whole first) and the seconds, then finalFrame if given, then writes
// the state dump. Returns the process exit code (see app/ExitCode.h).
int RunHeadless(const Options& options, const FinalFrame& finalFrame = {});

struct AutoplayRecord;
// The same run with the player bot (options.autoplay), its record kept in record.
int RunHeadless(const Options& options, AutoplayRecord* record, const FinalFrame& finalFrame = {});

// The same run with its content files parsed in documents, a set it shares with other runs.
int RunHeadless(const Options& options, std::shared_ptr<engine::SceneDocuments> documents);

}  // namespace app
