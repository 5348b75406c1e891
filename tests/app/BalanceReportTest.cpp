// The balance report: the same seeds give the same JSON byte for byte, and the shards of a sweep
// merged give the JSON of the whole sweep.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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
    const nlohmann::json report = nlohmann::json::parse(whole);
    EXPECT_EQ(report["players"].size(), 2u);
    for (const auto& p : report["players"]) EXPECT_EQ(p["worldTimes"].size(), 1u) << p["style"] << p["seed"];
}
