// The balance report: the same seeds give the same JSON byte for byte, and the shards of a sweep
// merged give the JSON of the whole sweep.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/BalanceReport.h"
#include "support/TempPath.h"

namespace {

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Report(const std::filesystem::path& folder, const std::string& name, int shard, int shards) {
    app::Options o;
    o.contentDir = HIVE_CONTENT_DIR;
    app::BalanceSettings s;
    s.html = (folder / (name + ".html")).string();
    s.players = 2;
    s.styles = {"careful"};
    s.untilWorld = 1;
    s.shard = shard, s.shards = shards;
    s.progress = false;
    EXPECT_EQ(app::RunBalanceReport(o, s), 0);
    return (folder / (name + ".json")).string();
}

}  // namespace

TEST(BalanceReport, SameSeedsSameBytesAndMergedShardsMakeTheWhole) {
    testing_support::TempPath folder = testing_support::TempPath::Folder("balance");
    const std::string whole = Read(Report(folder, "a", 1, 1));
    EXPECT_EQ(Read(Report(folder, "b", 1, 1)), whole);
    const std::string one = Report(folder, "s1", 1, 2), two = Report(folder, "s2", 2, 2);
    ASSERT_EQ(app::MergeReports((folder.path() / "merged.html").string(), {one, two}), 0);
    EXPECT_EQ(Read(folder.path() / "merged.json"), whole);
    EXPECT_NE(Read(folder.path() / "merged.html").find("<svg class=\"plot\""), std::string::npos);
    // Every plot's value axis counts up in distinct steps, even where every value is 0 (wood before
    // world 1).
    const std::string page = Read(folder.path() / "merged.html");
    for (size_t at = page.find("<svg class=\"plot\""); at != std::string::npos;
         at = page.find("<svg class=\"plot\"", at + 1)) {
        const size_t end = page.find("</svg>", at);
        std::vector<std::string> labels;
        for (size_t l = page.find("class=\"yl\">", at); l < end; l = page.find("class=\"yl\">", l + 1)) {
            const size_t from = l + 11;
            labels.push_back(page.substr(from, page.find('<', from) - from));
        }
        ASSERT_EQ(labels.size(), 6u);  // the four steps and 0, and the axis's name
        EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size())
            << labels[0] << ", " << labels[1] << ", " << labels[2] << ", " << labels[3] << ", " << labels[4];
    }
    const nlohmann::json report = nlohmann::json::parse(whole);
    EXPECT_EQ(report["players"].size(), 2u);
    for (const auto& p : report["players"]) EXPECT_EQ(p["worldTimes"].size(), 1u) << p["style"] << p["seed"];
}
