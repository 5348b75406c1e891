// AfterCommitStore calls its function once per commit of the store it wraps: per write outside a
// batch, once for a whole batch however deeply nested, and after a flush.
#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/HeadlessServices.h"
#include "platform/store/AfterCommitStore.h"

TEST(AfterCommitStore, CallsItsFunctionAfterEachCommitAndOnceForAWholeBatch) {
    auto inner = std::make_shared<platform::MemoryPreferenceStore>();
    int commits = 0;
    int valueAtCommit = -1;
    platform::AfterCommitStore store(inner, [&] {
        ++commits;
        valueAtCommit = inner->GetInt("Money", 0);
    });

    store.SetInt("Money", 11);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(valueAtCommit, 11) << "the function runs after the write reached the wrapped store";

    store.BeginBatch();
    store.SetInt("Money", 12);
    store.BeginBatch();
    store.SetInt("Wood", 3);
    store.EndBatch();
    EXPECT_EQ(commits, 1) << "nothing is committed before the outermost batch ends";
    EXPECT_EQ(store.GetInt("Wood"), 3) << "reads see a batch's writes at once";
    store.EndBatch();
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(valueAtCommit, 12);

    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(store.All(), inner->All());
}
