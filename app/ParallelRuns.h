// Several headless games in one process, each on a thread of its own with its own world.
#pragma once

#include <string>

#include "app/Options.h"

namespace app {

// The options of run k of --runs: seed + k, the store and state dump with ".k" appended, and
// its log kept to itself (not echoed on stderr).
Options OptionsOfRun(const Options& options, int k);

// Runs options.runs headless games at once; returns the worst exit code among them (a refused
// input over a failed check over success, as a single run ranks them).
int RunHeadlessInParallel(const Options& options);

}  // namespace app
