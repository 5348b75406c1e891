// The command line: values that are not what an option takes and options that do not combine
// are refused with exit 2 and a message; counts are checked against what a run can hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitCode.h"

namespace fs = std::filesystem;

namespace {

// Runs the program's command line inside the test process and checks its exit code and both output
// streams. RunArgs turns a list of arguments into one run and its Result. The fixture gives each
// test an empty temporary folder, and Headless builds a complete set of options for a windowless
// run, to which a test adds its own. Tests of refused options look for a fragment of the message,
// so the rest of its wording may change; exit 2 stands for refused arguments and 3 for files that
// cannot be used.
struct Result {
    int code;
    std::string out, err;
};

// Adds the program name as the first argument, as main would receive it. The argv pointers lead
// into the strings of args, so args must not change once they are collected. Both captures are
// ended before returning, which leaves the streams free for the next run.
Result RunArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "hive-island");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string err = testing::internal::GetCapturedStderr();
    return {code, testing::internal::GetCapturedStdout(), err};
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("hive-cli-" + std::to_string(::getpid()));
        // Clears what an interrupted earlier run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A headless run on the clock fixture with its own store, and these options.
    std::vector<std::string> Headless(std::vector<std::string> more) {
        // The store's path stays last in this list: a test that adds no options replaces it
        // through args.back().
        std::vector<std::string> args = {"--headless",
                                         "--content",
                                         std::string(HIVE_FIXTURES_DIR) + "/content",
                                         "--scene",
                                         "clock",
                                         "--prefs",
                                         (dir_ / "prefs.sqlite3").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(CommandLine, RefusesValuesThatAreNotWhatTheOptionTakes) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The first row for an option spells out what it takes; later rows mostly check only that the
    // refused value is quoted. Several values sit just past a limit: 4294967296 is one above the
    // largest seed, and 1e39 is beyond what a float holds.
    const Case cases[] = {
        {{"--seconds", "0x10"}, R"(option --seconds takes seconds (a decimal number from 0), not "0x10")"},
        {{"--seconds", "inf"}, R"(not "inf")"},
        {{"--seconds", "nan"}, R"(not "nan")"},
        {{"--seconds", "-1"}, R"(not "-1")"},
        {{"--seconds", "1e39"}, R"(not "1e39")"},
        {{"--seconds", "5s"}, R"(not "5s")"},
        {{"--seconds"}, "option --seconds needs a value: seconds"},
        {{"--frame-time", "0"}, "option --frame-time takes seconds (a decimal number above 0, at most 1)"},
        {{"--frame-time", "2"}, R"(not "2")"},
        {{"--seed", "-1"}, "option --seed takes an integer from 0 to 4294967295"},
        {{"--seed", "4294967296"}, R"(not "4294967296")"},
        {{"--seed", "12abc"}, R"(not "12abc")"},
        {{"--frames", "0"}, "option --frames takes a count from 1 to 2147483647"},
        {{"--frames", "5000000000"}, R"(not "5000000000")"},
        {{"--size", "640x480junk"}, "option --size takes WxH, each from 64 to 8192 pixels"},
        {{"--size", "10x10"}, R"(not "10x10")"},
        {{"--size", "+640x480"}, R"(not "+640x480")"},
        {{"--colour"}, R"(unknown option "--colour")"},
    };
    for (const Case& c : cases) {
        Result r = RunArgs(c.args);
        EXPECT_EQ(r.code, 2) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Exactly one line break: the refusal is a single line, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(CommandLine, RefusesDurationsThatNeedMoreFramesThanAFrameCountHolds) {
    // 3e7 seconds at 0.01 need 3e9 frames. That is above 2147483647 but below 4294967295, so this
    // pair shows that the limit is that of a signed count; the first pair, about 6e10 frames, is
    // beyond both.
    for (auto [seconds, frameTime] : {std::pair{"1e9", "0.016666667"}, std::pair{"3e7", "0.01"}}) {
        Result r = RunArgs(Headless({"--seconds", seconds, "--frame-time", frameTime}));
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("needs more frames than a 32-bit count holds"), std::string::npos) << r.err;
    }
    // Decimal seconds at a chosen frame time run their frames.
    std::string state = (dir_ / "state.json").string();
    Result r = RunArgs(Headless({"--seconds", "1.5", "--frame-time", "0.5", "--dump-state", state}));
    ASSERT_EQ(r.code, 0) << r.err;
    // 1.5 seconds at 0.5 per frame make 3 frames.
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(state))["frame"], 3);
}

TEST_F(CommandLine, RefusesOptionsThatDoNotCombine) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Where two rules could apply, the row satisfies one to reach the other: --frames with
    // --scenario also has --screenshot, because --frames without it is refused for that reason.
    // Every row needs at least two arguments, since the failure text below prints args[1].
    const Case cases[] = {
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot renders a picture and --headless draws nothing"},
        {{"--headless", "--size", "640x480"},
         "--size sets the window or screenshot size; --headless has neither"},
        {{"--frames", "3"}, "--frames counts the frames rendered for --screenshot; it needs it"},
        {{"--scenario", "s.json", "--screenshot", "a.png", "--frames", "3"},
         "--frames does not combine with --scenario"},
        {{"--scenario", "s.json"}, "--scenario runs with --headless, or with --screenshot"},
        {{"--seconds", "2"}, "--seconds runs frames without a window: it needs --headless"},
        {{"--screenshot", "a.png", "--seconds", "2"}, "--seconds runs frames without a window"},
        {{"--frame-time", "0.1"}, "--frame-time sets the frames of a run without a window"},
        {{"--dump-state", "-"}, "--dump-state writes the state at the end of a run without a window"},
        {{"--headless", "--dump-objects", "Player"},
         "--dump-objects chooses what --dump-state writes; it needs it"},
    };
    for (const Case& c : cases) {
        // The arguments go in without the Headless options, so a row holds the whole combination
        // under test.
        Result r = RunArgs(c.args);
        EXPECT_EQ(r.code, 2) << c.args[0] << " " << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, AnOutputThatCannotBeWrittenOrAStoreThatCannotBeOpenedExitsThree) {
    Result dump = RunArgs(Headless({"--dump-state", dir_.string()}));
    EXPECT_EQ(dump.code, 3) << dump.err;
    EXPECT_NE(dump.err.find("cannot write"), std::string::npos) << dump.err;
    std::ofstream(dir_ / "file") << "not a folder";
    std::vector<std::string> args = Headless({});
    args.back() = (dir_ / "file" / "prefs.sqlite3").string();  // under a file: no store can be made
    Result store = RunArgs(args);
    EXPECT_EQ(store.code, 3) << store.err;
    EXPECT_NE(store.err.find("Preference store"), std::string::npos) << store.err;
}

// Each fenced block of the README's "Command line" section is a run of lines --help prints (its
// "hive-island [options]" line standing for the usage line).
TEST_F(CommandLine, TheReadmeCopiesTheHelpWordForWord) {
    const std::string help = "\n" + RunArgs({"--help"}).out;
    std::ifstream in(fs::path(HIVE_FIXTURES_DIR) / ".." / ".." / "README.md");
    std::string readme(std::istreambuf_iterator<char>(in), {});
    size_t at = readme.find("\n## Command line\n");
    ASSERT_NE(at, std::string::npos);
    const std::string section = readme.substr(at, readme.find("\n## ", at + 1) - at);
    int blocks = 0;
    for (size_t open = section.find("\n```\n"); open != std::string::npos;
         open = section.find("\n```\n", open + 1)) {
        const size_t start = open + 5, close = section.find("\n```", start);
        ASSERT_NE(close, std::string::npos);
        std::string block = section.substr(start, close - start + 1);
        if (block.starts_with("hive-island [options]\n")) block.erase(0, block.find('\n') + 1);
        ++blocks;
        EXPECT_NE(help.find("\n" + block), std::string::npos) << "README.md differs from --help in:\n"
                                                              << block;
        open = close;
    }
    EXPECT_EQ(blocks, 3) << "the options, what combines, the exit codes";
}

TEST_F(CommandLine, HelpAndTheReadmeListTheSameExitCodes) {
    Result help = RunArgs({"--help"});
    ASSERT_EQ(help.code, 0);
    EXPECT_NE(help.out.find(app::kExitCodeTable), std::string::npos);
    EXPECT_NE(help.out.find("What combines:"), std::string::npos);
    std::ifstream in(fs::path(HIVE_FIXTURES_DIR) / ".." / ".." / "README.md");
    // The empty braces make the end-of-stream iterator, so the whole file is read. If it cannot be
    // opened, the text stays empty and the search below fails.
    std::string readme(std::istreambuf_iterator<char>(in), {});
    // The table must appear in the README character for character, so a change to kExitCodeTable
    // has to be copied there.
    EXPECT_NE(readme.find(app::kExitCodeTable), std::string::npos)
        << "README.md: the exit-code table differs";
}
