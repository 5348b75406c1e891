// The balance report: many bot players per style, played as parallel headless runs in one
// process, summed up as a JSON file and a page with plots drawn as SVG.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"

namespace app {

struct BalanceSettings {
    std::string html;  // FILE.html; the figures go to FILE.json beside it
    int players = 10;  // per style
    std::vector<std::string> styles{"careful", "hasty", "no-ads"};
    int untilWorld = 6;
    int shard = 1, shards = 1;  // plays only the shard-th of shards slices of the players
    int threads = 0;            // 0: one per core
    bool progress = true;       // the progress bar on stderr
};

// One player's figures as the report keeps them (no wall-clock time: same seeds, same bytes).
nlohmann::json PlayerJson(const AutoplayRecord& r);
// The report's JSON from its players' figures, sorted by style and seed.
nlohmann::json ReportJson(std::vector<nlohmann::json> players, const BalanceSettings& settings);
// The page: per style the times to each world and purchase kind, the resource plots, idle time,
// dead ends, fights, the publisher's figures, and the ten longest waits.
std::string ReportHtml(const nlohmann::json& report);

// Plays the players (options give the seed, frame time and content), writes FILE.json and
// FILE.html; returns 0, 1 when some player met a dead end, 3 when a file cannot be written.
int RunBalanceReport(const Options& options, const BalanceSettings& settings);

// Joins shard JSON files into one report (OUT.html and OUT.json).
int MergeReports(const std::string& html, const std::vector<std::string>& shards);

}  // namespace app
