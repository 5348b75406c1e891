// Several headless games in one process: one thread and one world per run.
#include "app/ParallelRuns.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "app/HeadlessRunner.h"
#include "engine/scene/SceneDocuments.h"

namespace app {

Options OptionsOfRun(const Options& options, int k) {
    Options run = options;
    run.runs = 1;
    run.seed = options.seed + static_cast<unsigned>(k);
    // N logs interleaved on one stderr read as noise and serialise the runs on its lock;
    // refusals and failed checks are still printed.
    run.echoLog = false;
    const std::string suffix = "." + std::to_string(k);
    run.prefs += suffix;
    if (!run.dumpState.empty() && run.dumpState != "-") run.dumpState += suffix;
    return run;
}

int RunHeadlessInParallel(const Options& options) {
    std::vector<int> codes(static_cast<size_t>(options.runs), 0);
    // The runs load the same content: each file is parsed once and every world builds from it.
    auto documents = std::make_shared<engine::SceneDocuments>();
    std::vector<std::thread> threads;
    threads.reserve(codes.size());
    for (int k = 0; k < options.runs; ++k)
        threads.emplace_back([&options, &codes, &documents, k] {
            codes[static_cast<size_t>(k)] = RunHeadless(OptionsOfRun(options, k), documents);
        });
    for (std::thread& t : threads) t.join();
    return *std::max_element(codes.begin(), codes.end());
}

}  // namespace app
