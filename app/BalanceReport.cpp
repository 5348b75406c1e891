// The balance report: players on threads, their figures summed up, the page drawn.
#include "app/BalanceReport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/ExitCode.h"
#include "app/HeadlessRunner.h"
#include "engine/scene/JsonDocument.h"

namespace app {

using nlohmann::json;

namespace {

double Round1(double v) { return std::round(v * 10) / 10; }

// Nearest rank.
double Percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

json Band(const std::vector<double>& v) {
    return {{"n", v.size()},
            {"p10", Round1(Percentile(v, 0.1))},
            {"median", Round1(Percentile(v, 0.5))},
            {"p90", Round1(Percentile(v, 0.9))}};
}

const char* kKinds[] = {"ground", "hive", "queen", "general", "bee", "fighter", "gate", "boost"};
const char* kResources[] = {"coins", "wood", "lotus"};

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string Minutes(double seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%dh %02dm", static_cast<int>(seconds / 3600),
                      static_cast<int>(std::fmod(seconds, 3600) / 60));
    else
        std::snprintf(text, sizeof text, "%.1f min", seconds / 60);
    return text;
}

// A plot of one resource over game time: the 10th–90th percentile band and the median line.
std::string Plot(const json& series, const std::string& title) {
    constexpr double W = 560, H = 200, L = 56, B = 28, T = 22, R = 12;
    std::ostringstream svg;
    svg << "<svg class=\"plot\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" viewBox=\"0 0 " << W << ' ' << H << "\" role=\"img\" aria-label=\"" << Escape(title) << "\">";
    svg << "<text x=\"" << L << "\" y=\"15\" class=\"t\">" << Escape(title) << "</text>";
    double maxX = 1, maxY = 1;
    for (const json& p : series) {
        maxX = std::max(maxX, p["minute"].get<double>());
        maxY = std::max(maxY, p["p90"].get<double>());
    }
    maxY = std::ceil(maxY / 4) * 4;  // whole numbers on the four steps of the axis
    auto X = [&](double m) { return L + (W - L - R) * m / maxX; };
    auto Y = [&](double v) { return H - B - (H - B - T) * v / maxY; };
    svg << "<line x1=\"" << L << "\" y1=\"" << H - B << "\" x2=\"" << W - R << "\" y2=\"" << H - B
        << "\" class=\"ax\"/><line x1=\"" << L << "\" y1=\"" << T << "\" x2=\"" << L << "\" y2=\"" << H - B
        << "\" class=\"ax\"/>";
    char label[64];
    for (int k = 0; k <= 4; ++k) {
        std::snprintf(label, sizeof label, "%.0f", maxY * k / 4);
        svg << "<text x=\"" << L - 4 << "\" y=\"" << Y(maxY * k / 4) + 4 << "\" class=\"yl\">" << label
            << "</text>";
        std::snprintf(label, sizeof label, "%.0f", maxX * k / 4);
        svg << "<text x=\"" << X(maxX * k / 4) << "\" y=\"" << H - B + 16 << "\" class=\"xl\">" << label
            << "</text>";
    }
    svg << "<text x=\"" << W - R << "\" y=\"" << H - 2 << "\" class=\"yl\">game minutes</text>";
    if (!series.empty()) {
        std::ostringstream band, line;
        for (size_t i = 0; i < series.size(); ++i)
            band << (i ? " L" : "M") << X(series[i]["minute"].get<double>()) << ','
                 << Y(series[i]["p90"].get<double>());
        for (size_t i = series.size(); i-- > 0;)
            band << " L" << X(series[i]["minute"].get<double>()) << ',' << Y(series[i]["p10"].get<double>());
        band << " Z";
        for (size_t i = 0; i < series.size(); ++i)
            line << (i ? " L" : "M") << X(series[i]["minute"].get<double>()) << ','
                 << Y(series[i]["median"].get<double>());
        svg << "<path class=\"band\" d=\"" << band.str() << "\"/><path class=\"median\" d=\"" << line.str()
            << "\"/>";
    }
    svg << "</svg>";
    return svg.str();
}

json StyleFigures(const std::vector<const json*>& players) {
    json out;
    std::vector<double> worlds[6], kinds[8], idle, stuck, raids, lost, breaksBefore;
    double hours = 0, inter = 0, rewarded = 0, audio = 0, breaks = 0, won = 0, lostMatches = 0;
    std::map<int, std::vector<double>> samples[3];
    json deadEnds = json::array();
    for (const json* p : players) {
        const json& r = *p;
        for (size_t w = 0; w < r["worldTimes"].size() && w < 6; ++w) worlds[w].push_back(r["worldTimes"][w]);
        for (int k = 0; k < 8; ++k)
            for (const json& b : r["purchases"])
                if (b["kind"] == kKinds[k]) {
                    kinds[k].push_back(b["time"]);
                    break;
                }
        idle.push_back(r["idleSeconds"].get<double>() / 60);
        raids.push_back(r["waspRaids"]);
        lost.push_back(r["beesStunned"]);
        breaksBefore.push_back(r["adBreaksBeforeWorld1"]);
        hours += r["gameSeconds"].get<double>() / 3600;
        inter += r["interstitials"].get<double>();
        rewarded += r["rewardedShown"].get<double>();
        audio += r["audioAds"].get<double>();
        breaks += r["adBreaks"].get<double>();
        won += r["arenaWon"].get<double>();
        lostMatches += r["arenaLost"].get<double>();
        if (r["stuck"].get<bool>()) deadEnds.push_back({{"seed", r["seed"]}, {"where", r["stuckAt"]}});
        for (const json& s : r["samples"]) {
            const int minute = static_cast<int>(std::lround(s["time"].get<double>() / 60));
            for (int k = 0; k < 3; ++k) samples[k][minute].push_back(s[kResources[k]]);
        }
    }
    out["players"] = players.size();
    for (int w = 0; w < 6; ++w) out["toWorld"][std::to_string(w + 1)] = Band(worlds[w]);
    for (int k = 0; k < 8; ++k) out["toFirst"][kKinds[k]] = Band(kinds[k]);
    out["idleMinutes"] = Band(idle);
    out["deadEnds"] = deadEnds;
    out["waspRaids"] = Band(raids);
    out["beesStunned"] = Band(lost);
    out["arena"] = {{"won", won}, {"lost", lostMatches}};
    out["hoursPlayed"] = Round1(hours);
    auto perHour = [&](double n) { return hours > 0 ? Round1(n / hours) : 0.0; };
    out["perHour"] = {{"interstitials", perHour(inter)},
                      {"rewarded", perHour(rewarded)},
                      {"audio", perHour(audio)},
                      {"adBreaks", perHour(breaks)}};
    out["adBreaksBeforeWorld1"] = Band(breaksBefore);
    // Each minute with at least half of the players still playing.
    for (int k = 0; k < 3; ++k) {
        json series = json::array();
        for (auto& [minute, values] : samples[k])
            if (values.size() * 2 >= players.size())
                series.push_back({{"minute", minute},
                                  {"p10", Percentile(values, 0.1)},
                                  {"median", Percentile(values, 0.5)},
                                  {"p90", Percentile(values, 0.9)}});
        out["over time"][kResources[k]] = series;
    }
    return out;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

std::string JsonPathOf(const std::string& html) {
    std::filesystem::path p(html);
    return p.replace_extension(".json").string();
}

}  // namespace

json PlayerJson(const AutoplayRecord& r) {
    json p;
    p["style"] = r.style;
    p["seed"] = r.seed;
    p["stuck"] = r.stuck;
    p["stuckAt"] = r.stuckAt;
    p["gameSeconds"] = Round1(r.gameSeconds);
    json worlds = json::array();
    for (double t : r.worldTimes) worlds.push_back(Round1(t));
    p["worldTimes"] = worlds;
    json purchases = json::array();
    for (const AutoPlayer::Purchase& b : r.purchases)
        purchases.push_back({{"kind", PlotKindName(b.kind)}, {"time", Round1(b.time)}});
    p["purchases"] = purchases;
    json samples = json::array();
    for (const AutoplayRecord::Sample& s : r.samples)
        samples.push_back(
            {{"time", Round1(s.time)}, {"coins", s.coins}, {"wood", s.wood}, {"lotus", s.lotus}});
    p["samples"] = samples;
    p["idleSeconds"] = Round1(r.idleSeconds);
    p["rewardedTaken"] = r.rewardedTaken;
    p["arenaStarted"] = r.arenaStarted;
    p["arenaWon"] = r.arenaWon;
    p["arenaLost"] = r.arenaLost;
    p["adBreaks"] = r.adBreaks;
    p["adBreaksBeforeWorld1"] = r.adBreaksBeforeWorld1;
    p["interstitials"] = r.interstitials;
    p["rewardedShown"] = r.rewardedShown;
    p["audioAds"] = r.audioAds;
    p["waspRaids"] = r.waspRaids;
    p["beesStunned"] = r.beesStunned;
    json waits = json::array();
    for (const AutoplayRecord::Wait& w : r.longestWaits)
        waits.push_back({{"start", Round1(w.start)},
                         {"seconds", Round1(w.seconds)},
                         {"world", w.world},
                         {"x", Round1(w.x)},
                         {"z", Round1(w.z)}});
    p["longestWaits"] = waits;
    return p;
}

json ReportJson(std::vector<json> players, const BalanceSettings& settings) {
    std::sort(players.begin(), players.end(), [](const json& a, const json& b) {
        return std::make_pair(a["style"].get<std::string>(), a["seed"].get<unsigned>()) <
               std::make_pair(b["style"].get<std::string>(), b["seed"].get<unsigned>());
    });
    json report;
    report["settings"] = {{"playersPerStyle", settings.players},
                          {"styles", settings.styles},
                          {"untilWorld", settings.untilWorld},
                          {"shard", std::to_string(settings.shard) + "/" + std::to_string(settings.shards)}};
    for (const std::string& style : settings.styles) {
        std::vector<const json*> of;
        for (const json& p : players)
            if (p["style"] == style) of.push_back(&p);
        report["styles"][style] = StyleFigures(of);
    }
    json waits = json::array();
    for (const json& p : players)
        for (const json& w : p["longestWaits"]) {
            json e = w;
            e["style"] = p["style"];
            e["seed"] = p["seed"];
            waits.push_back(e);
        }
    std::stable_sort(waits.begin(), waits.end(), [](const json& a, const json& b) {
        return a["seconds"].get<double>() > b["seconds"].get<double>();
    });
    if (waits.size() > 10) waits.erase(waits.begin() + 10, waits.end());
    report["longestWaits"] = waits;
    report["players"] = players;
    return report;
}

std::string ReportHtml(const json& report) {
    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Hive Island balance "
         "report</title>\n<style>body{font:14px/1.4 sans-serif;margin:24px;color:#3e2723;background:#fffaf0}"
         "h1{font-size:22px}h2{font-size:18px;margin-top:32px;border-bottom:2px solid #ffd23f}"
         "table{border-collapse:collapse;margin:8px 0}td,th{border:1px solid #d7ccc8;padding:3px 8px;"
         "text-align:right}th{background:#fff3d6}td:first-child,th:first-child{text-align:left}"
         ".plots{display:flex;flex-wrap:wrap;gap:8px}.plot{background:#fff;border:1px solid #d7ccc8}"
         ".band{fill:#ffd23f;fill-opacity:.35;stroke:none}.median{fill:none;stroke:#e65100;stroke-width:2}"
         ".ax{stroke:#8d6e63}.t{font-size:13px;font-weight:bold}.yl{font-size:10px;text-anchor:end}"
         ".xl{font-size:10px;text-anchor:middle}.dead{color:#b71c1c}</style></head><body>\n";
    const json& s = report["settings"];
    h << "<h1>Hive Island balance report</h1>\n<p>" << s["playersPerStyle"]
      << " simulated players per style, "
      << "each a bot that plays through the player's input from a fresh store until world " << s["untilWorld"]
      << " is open (or it is stuck for five minutes of game time). Times are game time. "
      << "Bands are the 10th to 90th percentile across players.</p>\n";
    for (auto& [style, f] : report["styles"].items()) {
        h << "<h2>" << Escape(style) << " (" << f["players"] << " players)</h2>\n";
        h << "<table><tr><th>Time to open</th><th>players</th><th>p10</th><th>median</th><th>p90</th></tr>";
        auto band = [&](const std::string& name, const json& b) {
            const bool none = b["n"].get<int>() == 0;
            h << "<tr><td>" << name << "</td><td>" << b["n"] << "</td>";
            for (const char* k : {"p10", "median", "p90"})
                h << "<td>" << (none ? std::string("&mdash;") : Minutes(b[k])) << "</td>";
            h << "</tr>";
        };
        for (auto& [w, b] : f["toWorld"].items()) band("world " + w, b);
        h << "</table>\n<table><tr><th>First "
             "purchase</th><th>players</th><th>p10</th><th>median</th><th>p90</th>"
             "</tr>";
        for (auto& [k, b] : f["toFirst"].items()) band(k, b);
        h << "</table>\n<div class=\"plots\">";
        for (const char* r : kResources)
            h << Plot(f["over time"][r],
                      style + ": " + (std::string(r) == "lotus" ? "lotus leaves" : r) + " held");
        h << "</div>\n<table><tr><th>Play</th><th>p10</th><th>median</th><th>p90</th></tr>";
        auto row = [&](const char* name, const json& b) {
            h << "<tr><td>" << name << "</td><td>" << b["p10"] << "</td><td>" << b["median"] << "</td><td>"
              << b["p90"] << "</td></tr>";
        };
        row("idle minutes (nothing to buy, nothing to gather)", f["idleMinutes"]);
        row("wasp raids", f["waspRaids"]);
        row("worker bees stunned", f["beesStunned"]);
        row("ad breaks before world 1", f["adBreaksBeforeWorld1"]);
        h << "</table>\n<table><tr><th>Publisher</th><th>per hour of play</th></tr>";
        for (auto& [k, v] : f["perHour"].items()) h << "<tr><td>" << k << "</td><td>" << v << "</td></tr>";
        h << "<tr><td>arena matches won / lost</td><td>" << f["arena"]["won"] << " / " << f["arena"]["lost"]
          << "</td></tr><tr><td>hours played in all</td><td>" << f["hoursPlayed"] << "</td></tr></table>\n";
        h << "<p>Dead ends: " << f["deadEnds"].size() << "</p>";
        if (!f["deadEnds"].empty()) {
            h << "<ul class=\"dead\">";
            for (const json& d : f["deadEnds"])
                h << "<li>seed " << d["seed"] << ": " << Escape(d["where"].get<std::string>()) << "</li>";
            h << "</ul>\n";
        }
    }
    h << "<h2>The ten longest waits</h2>\n<table><tr><th>style</th><th>seed</th><th>world</th><th>from</th>"
         "<th>waited</th><th>where (x, z)</th></tr>";
    for (const json& w : report["longestWaits"])
        h << "<tr><td>" << Escape(w["style"].get<std::string>()) << "</td><td>" << w["seed"] << "</td><td>"
          << w["world"] << "</td><td>" << Minutes(w["start"]) << "</td><td>" << Minutes(w["seconds"])
          << "</td><td>(" << w["x"] << ", " << w["z"] << ")</td></tr>";
    h << "</table>\n</body></html>\n";
    return h.str();
}

int RunBalanceReport(const Options& options, const BalanceSettings& settings) {
    struct Job {
        std::string style;
        unsigned seed;
    };
    std::vector<Job> jobs;
    int index = 0;
    for (const std::string& style : settings.styles)
        for (int i = 0; i < settings.players; ++i, ++index)
            if (index % settings.shards == settings.shard - 1)
                jobs.push_back({style, options.seed + static_cast<unsigned>(i)});

    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hive-balance-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    const int threads = std::max(
        1, settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<json> results(jobs.size());
    std::atomic<size_t> next{0}, done{0};
    std::mutex printing;
    const auto start = std::chrono::steady_clock::now();
    auto progress = [&] {
        if (!settings.progress) return;
        const double minutes =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
        const size_t d = done.load();
        const double rate = minutes > 0 ? static_cast<double>(d) / minutes : 0;
        const double left = rate > 0 ? static_cast<double>(jobs.size() - d) / rate : 0;
        const int width = 30, filled = jobs.empty() ? width : static_cast<int>(width * d / jobs.size());
        std::fprintf(stderr, "\r[%s%s] %zu/%zu players, %.1f players/min, %.1f min left   ",
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), '.').c_str(), d, jobs.size(), rate,
                     left);
        std::fflush(stderr);
    };
    auto work = [&] {
        for (size_t j; (j = next++) < jobs.size();) {
            Options o = options;
            o.headless = true;
            o.autoplay = true;
            o.runs = 1;
            o.style = jobs[j].style;
            o.seed = jobs[j].seed;
            o.untilWorld = settings.untilWorld;
            o.untilMinutes = -1;
            o.echoLog = false;
            o.dumpState.clear();
            o.prefs = (dir / (jobs[j].style + "-" + std::to_string(jobs[j].seed) + ".sqlite3")).string();
            std::filesystem::remove(o.prefs, ec);
            AutoplayRecord record;
            RunHeadless(o, &record);
            std::filesystem::remove(o.prefs, ec);
            results[j] = PlayerJson(record);
            ++done;
            std::lock_guard lock(printing);
            progress();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::min<int>(threads, static_cast<int>(jobs.size())); ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    if (settings.progress) std::fputc('\n', stderr);
    std::filesystem::remove_all(dir, ec);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "hive-island: %zu players on %d threads in %.1f s: %.1f players per minute\n",
                 jobs.size(), std::min<int>(threads, static_cast<int>(jobs.size())), wall,
                 wall > 0 ? static_cast<double>(jobs.size()) * 60 / wall : 0);

    const json report = ReportJson(std::move(results), settings);
    if (!WriteFile(JsonPathOf(settings.html), report.dump(1) + "\n") ||
        (settings.shards == 1 && !WriteFile(settings.html, ReportHtml(report)))) {
        std::fprintf(stderr, "hive-island: cannot write \"%s\"\n", settings.html.c_str());
        return Code(ExitCode::OutputFailed);
    }
    for (const json& p : report["players"])
        if (p["stuck"].get<bool>()) return Code(ExitCode::CheckFailed);
    return Code(ExitCode::Success);
}

int MergeReports(const std::string& html, const std::vector<std::string>& shards) {
    std::vector<json> players;
    BalanceSettings settings;
    settings.html = html;
    std::vector<std::string> styles;
    for (const std::string& file : shards) {
        std::string error;
        std::optional<json> doc = engine::JsonDocument::Load(file, error);
        if (!doc || !doc->contains("players") || !doc->contains("settings")) {
            std::fprintf(stderr, "hive-island: not a balance report: %s%s\n", file.c_str(),
                         error.empty() ? "" : (": " + error).c_str());
            return Code(ExitCode::BadInput);
        }
        settings.untilWorld = (*doc)["settings"]["untilWorld"];
        settings.players = std::max(settings.players, 0);
        for (const json& s : (*doc)["settings"]["styles"])
            if (std::find(styles.begin(), styles.end(), s.get<std::string>()) == styles.end())
                styles.push_back(s);
        for (json& p : (*doc)["players"]) players.push_back(std::move(p));
    }
    settings.styles = styles;
    std::map<std::string, int> perStyle;
    for (const json& p : players) ++perStyle[p["style"].get<std::string>()];
    settings.players = 0;
    for (auto& [s, n] : perStyle) settings.players = std::max(settings.players, n);
    const json report = ReportJson(std::move(players), settings);
    if (!WriteFile(JsonPathOf(html), report.dump(1) + "\n") || !WriteFile(html, ReportHtml(report))) {
        std::fprintf(stderr, "hive-island: cannot write \"%s\"\n", html.c_str());
        return Code(ExitCode::OutputFailed);
    }
    return Code(ExitCode::Success);
}

}  // namespace app
