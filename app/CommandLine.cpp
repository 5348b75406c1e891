// Command-line parsing and dispatch.
#include "app/CommandLine.h"

#include <cstdio>

namespace app {

int RunCommandLine(int, char**) {
    std::puts("hive-island");
    return 0;
}

}  // namespace app
