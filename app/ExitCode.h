// The exit codes of hive-island: one table, printed by --help and listed in the README.
#pragma once

namespace app {

enum class ExitCode : int {
    Success = 0,
    CheckFailed = 1,      // a scenario check did not hold
    BadInput = 2,         // a bad option, scene, scenario, content or settings file
    OutputFailed = 3,     // an output could not be written or the preference store opened
    UnsavedProgress = 4,  // progress left unsaved at exit
};

inline int Code(ExitCode code) { return static_cast<int>(code); }

inline constexpr const char* kExitCodeTable =
    "Exit codes:\n"
    "  0  success\n"
    "  1  a scenario check failed\n"
    "  2  a bad option, scene, scenario, content or settings file (the message says which)\n"
    "  3  an output could not be written or the preference store could not be opened\n"
    "     (screenshot, state dump, store; also a window or renderer that cannot be made)\n"
    "  4  progress left unsaved at exit\n";

}  // namespace app
