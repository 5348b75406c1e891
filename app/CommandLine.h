// The command line of hive-island: options, the headless runner and the desktop front end.
#pragma once

namespace app {

int RunCommandLine(int argc, char** argv);

}  // namespace app
