// The cross-promotion button: the list filtered and sorted by weight, weighted draws, a new
// draw on returning to the app, the store link through the runtime's URL check, and a button
// without anything to promote.
#include "SdkFixture.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/CP/CPButton.h"

using namespace sdk;
using namespace sdk_test;

namespace {

const std::string kStore = "https://play.google.com/store/apps/details?id=";

VideoAndUrl Entry(const std::string& name, float weight, std::string url = "",
                  std::string clip = "clip.gif") {
    if (url.empty()) url = kStore + "com.pinegrove." + name;
    return {name, clip, weight, "", url};
}

// A button on the list given, made the way a scene makes it (an inactive object whose fields are
// set before it wakes).
struct CPWorld : World {
    CPButton& Button(std::vector<VideoAndUrl> entries) {
        auto list = std::make_shared<CPVideoList>();
        list->list = std::move(entries);
        CPVideoList::Provide("TestList", list);
        auto& go = world.CreateObject("CP");
        go.SetActive(false);
        go.AddComponent<engine::RectTransform>();
        go.AddComponent<engine::VideoPlayer>();
        go.AddComponent<engine::Button>();
        auto& cp = go.AddComponent<CPButton>();
        cp.videoList = "TestList";
        go.SetActive(true);
        return cp;
    }
    std::vector<std::string> Names(const CPButton& cp) {
        std::vector<std::string> out;
        for (auto& v : cp.list()->list) out.push_back(v.name);
        return out;
    }
};

TEST(CPButton, DropsEntriesForThisGameOrWithoutLinkOrVideoAndSortsByWeight) {
    CPWorld w;
    auto& cp = w.Button({Entry("light", 1), Entry("self", 5, kStore + engine::Application::identifier),
                         VideoAndUrl{"nolink", "clip.gif", 2, "", ""}, Entry("heavy", 3),
                         Entry("novideo", 4, "", ""), Entry("nearlyLight", 1.5f)});
    // Weights less than one apart compare as equal and keep their order.
    EXPECT_EQ(w.Names(cp), (std::vector<std::string>{"heavy", "light", "nearlyLight"}));
    // Walked from the last entry to the first.
    int novideo = w.IndexOf(Warn("Removing novideo because it does not contain store url or video"));
    int nolink = w.IndexOf(Warn("Removing nolink because it does not contain store url or video"));
    int self = w.IndexOf(Warn("Removing self because it is targeting this game"));
    EXPECT_GE(novideo, 0);
    EXPECT_LT(novideo, nolink);
    EXPECT_LT(nolink, self);
}

TEST(CPButton, AnEntryWithWeightThreeIsDrawnAboutThreeTimesAsOftenAsOneOfWeightOne) {
    CPWorld w;
    engine::Random::InitState(7);
    auto& cp = w.Button({Entry("one", 1), Entry("three", 3)});
    ASSERT_EQ(w.Names(cp), (std::vector<std::string>{"three", "one"}));
    int three = 0;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        cp.ShuffleVideo();
        three += cp._mediaIndex == 0;
    }
    // The share of 0.75 has a standard deviation of about 0.002 here: 0.02 is ten of them.
    EXPECT_NEAR(static_cast<double>(three) / draws, 0.75, 0.02);
    EXPECT_EQ(cp._vp->clip, "clip.gif");
    EXPECT_TRUE(cp._vp->isPlaying());
}

TEST(CPButton, LeavingTheAppStopsTheVideoAndReturningDrawsANewOne) {
    CPWorld w;
    auto& cp = w.Button({Entry("a", 1, "", "a.gif"), Entry("b", 1, "", "b.gif")});
    ASSERT_EQ(w.services.video->played.size(), 1u);  // drawn when it showed
    w.world.ApplicationFocus(false);
    EXPECT_FALSE(cp._vp->isPlaying());
    w.world.ApplicationFocus(true);
    EXPECT_TRUE(cp._vp->isPlaying());
    EXPECT_EQ(w.services.video->played.size(), 2u);
    cp.gameObject().SetActive(false);
    EXPECT_FALSE(cp._vp->isPlaying());
}

TEST(CPButton, APressOpensTheDrawnGamesStorePageWhenTheRuntimeAllowsTheLink) {
    struct Case {
        std::string url;
        bool opened;
    };
    for (const Case& c :
         {Case{kStore + "com.pinegrove.other", true}, Case{"javascript:alert(1)?id=x", false}}) {
        SCOPED_TRACE(c.url);
        CPWorld w;
        auto& cp = w.Button({Entry("other", 1, c.url)});
        w.Frames(1);
        cp.gameObject().GetComponent<engine::Button>()->Click();
        EXPECT_EQ(w.services.urls->opened,
                  c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
}

TEST(CPButton, WithNothingLeftToPromoteTheButtonGoesWithoutPlaying) {
    CPWorld w;
    auto& cp = w.Button({Entry("self", 1, kStore + engine::Application::identifier)});
    engine::GameObject* go = &cp.gameObject();
    EXPECT_TRUE(w.Has(Error("No CP video and url found!")));
    EXPECT_TRUE(go->destroying());
    w.Frames(1);
    EXPECT_EQ(w.world.Find("CP"), nullptr);
    EXPECT_TRUE(w.services.video->played.empty());
}

}  // namespace

TEST(CPVideoList, AListWhoseTypeIsNotTextIsRefusedWithOneMessageNamingItsPlace) {
    World w;
    for (const char* type : {"5", "null", "[\"CPVideoList\"]", "{}"}) {
        SCOPED_TRACE(type);
        w.ClearLog();
        std::string text = std::string(R"({"$type": )") + type + R"(, "list": []})";
        EXPECT_EQ(CPVideoList::Parse(text, "sdk/VideoList.json"), nullptr);
        EXPECT_EQ(w.Lines(), std::vector<std::string>{
                                 "sdk/VideoList.json: field \"$type\" must be text; the list is refused"});
    }
}
