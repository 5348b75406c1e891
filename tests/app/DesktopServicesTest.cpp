// Desktop services: the audio fallback to SDL's dummy driver, and URL opening behind the
// runtime's scheme check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Application.h"
#include "engine/World.h"
#include "platform/desktop/DesktopAudio.h"
#include "platform/desktop/SdlUrlOpener.h"
#include "platform/headless/HeadlessServices.h"
#include "support/TempPath.h"

namespace fs = std::filesystem;

namespace {

// A short mono 16-bit WAV tone.
void WriteTone(const fs::path& path, float seconds) {
    // The sample count is cut to a whole number: 0.5 seconds at 22050 Hz gives 11025 samples, each
    // two bytes long.
    const uint32_t rate = 22050, n = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    // Both helpers copy the integer's bytes as they lie in memory, so the header comes out in
    // WAV's little-endian order only on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples, so 36 + 22050 = 22086 for half a second.
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    // Format chunk: a 16-byte body, PCM, one channel, the sample rate, bytes per second, bytes per
    // sample frame, then bits per sample. Rate and sample width must agree with the loop below.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

}  // namespace

TEST(DesktopAudio, FallsBackToTheDummyDriverWithOneLogLineAndStillPlays) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("desktop-audio");
    WriteTone(dir / "chime.wav", 0.5f);
    auto log = std::make_shared<platform::RecordingLog>();
    {
        platform::DesktopAudio audio(dir.string(), log, "no-such-driver");
        ASSERT_TRUE(audio.open());
        EXPECT_EQ(audio.driver(), "dummy");
        ASSERT_EQ(log->Lines().size(), 1u);
        EXPECT_NE(log->Lines()[0].second.find("dummy"), std::string::npos) << log->Lines()[0].second;

        audio.Play("chime", 0.8f);  // found with its extension added
        EXPECT_GE(audio.Playing(), 1);
        audio.Play("missing", 1);
        audio.Play("missing", 1);  // an unknown clip is reported once
        ASSERT_EQ(log->Lines().size(), 2u);
        EXPECT_NE(log->Lines()[1].second.find("\"missing\""), std::string::npos);
    }
    // Closed cleanly: a second instance can open again.
    platform::DesktopAudio again(dir.string(), log, "dummy");
    EXPECT_TRUE(again.open());
}

TEST(SdlUrlOpener, OpensOnlyWhatTheSchemeCheckAllows) {
    std::vector<std::string> launched;
    // The launcher's return value follows SDL's convention: 0 is success and a negative number is
    // failure.
    int result = 0;
    platform::HeadlessServices headless;
    engine::Services services = headless.Get();
    // The fake launcher takes the place of the real one before the world is built from these
    // services, so no browser starts and every URL that gets through is recorded.
    services.urls = std::make_shared<platform::SdlUrlOpener>([&](const char* url) {
        launched.push_back(url);
        return result;
    });
    engine::World world(services);
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/game", true},
        {"http://example.com", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},  // a space could smuggle an argument to xdg-open
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the size below counts this URL's launches alone: one if
        // allowed, none if refused.
        launched.clear();
        EXPECT_EQ(engine::Application::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << c.url;
    }
    // The opener checks again for callers that skip the facade; a failing launch is reported.
    platform::SdlUrlOpener direct([&](const char* url) {
        launched.push_back(url);
        return -1;
    });
    launched.clear();
    // Refused by the scheme check, so the launcher is not called at all. The https URL below
    // passes the check and is launched once, but the launcher's -1 still turns the result into
    // false.
    EXPECT_FALSE(direct.Open("file:///etc/passwd"));
    EXPECT_TRUE(launched.empty());
    EXPECT_FALSE(direct.Open("https://example.com"));
    EXPECT_EQ(launched.size(), 1u);
}
