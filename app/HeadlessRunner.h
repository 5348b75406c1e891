// The headless front end: loads a scene, runs it for a time or a scenario, dumps its state.
#pragma once

#include "app/Options.h"

namespace app {

// Returns the process exit code: 0 success, 1 a failed scenario check, 2 a bad scene,
// scenario or option.
int RunHeadless(const Options& options);

}  // namespace app
