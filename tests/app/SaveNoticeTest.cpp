// The window's "progress not saved" notice shows exactly while the preference store holds unsaved values.
#include <gtest/gtest.h>

#include "app/SaveNotice.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

// A store whose writes fail while `failing` is set, as on a full disk.
class FailingStore final : public engine::IPreferenceStore {
public:
    bool failing = false;
    // No value is kept; each read gives back the caller's default. The notice depends only on the
    // unsaved list.
    int GetInt(const std::string&, int d) override { return d; }
    void SetInt(const std::string& key, int) override {
        // A failed write replaces the list, so it names just the latest key. A write that succeeds
        // leaves earlier unsaved keys in place until Flush.
        if (failing) unsaved_ = {key};
    }
    bool HasKey(const std::string&) override { return false; }
    std::vector<std::pair<std::string, int>> All() override { return {}; }
    void BeginBatch() override {}
    void EndBatch() override {}
    std::vector<std::string> Unsaved() override { return unsaved_; }
    bool Flush() override {
        // Flush reports success only when nothing is left unsaved, so it returns true even while
        // failing if no write was lost before.
        if (!failing) unsaved_.clear();
        return unsaved_.empty();
    }

private:
    std::vector<std::string> unsaved_;
};

}  // namespace

TEST(SaveNotice, ShowsWhileWritesFailAndHidesOnceSaved) {
    testing_support::TestWorld w;
    auto store = std::make_shared<FailingStore>();
    // The store is swapped in before the notice is created, so the notice has this one to watch
    // from its first frame.
    w.world.services().prefs = store;
    auto& notice = app::SaveNotice::Create(w.world);
    engine::Transform* card = notice.transform().Find("Notice");
    ASSERT_NE(card, nullptr);
    w.Frames(2);
    EXPECT_FALSE(card->gameObject().activeSelf());

    store->failing = true;
    store->SetInt("Money", 5);
    // One frame is enough for the notice to see the new unsaved key.
    w.Frames(1);
    EXPECT_TRUE(card->gameObject().activeSelf());
    auto* label = card->Find("Label")->gameObject().GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "progress not saved");

    store->failing = false;
    // Clearing the flag alone keeps the key listed; the flush is what empties the list and lets
    // the card hide.
    store->Flush();
    w.Frames(1);
    EXPECT_FALSE(card->gameObject().activeSelf());
}
