// The window's video back end: the shipped promotion clips decode as looping animations, and a
// file that holds no animation plays as its first frame alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/render/VideoClip.h"

namespace {

// Loads clips from the content folder and checks their size, their length and which frame a given
// time picks, then feeds the same decoder a still picture and plain text. A failed load or decode
// gives a null clip and a message in the error string.
TEST(VideoClip, TheShippedClipsDecodeFrameByFrameAndLoop) {
    for (const char* name : {"honey-hop.gif", "pine-run.gif", "tide-pop.gif"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = platform::VideoClip::Load(std::string(HIVE_CONTENT_DIR) + "/videos/" + name, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_FALSE(clip->still);
        EXPECT_EQ(clip->width, 160);
        EXPECT_EQ(clip->height, 90);
        ASSERT_EQ(clip->frames.size(), 24u);
        EXPECT_NEAR(clip->duration(), 24 * 0.08, 1e-9);
        EXPECT_NE(clip->frames[0], clip->frames[12]);  // it moves
        struct At {
            double t;
            bool loop;
            size_t frame;
        };
        // At 0.08 s a frame, 1.0 s is 12.5 frames in and shows frame 12. With looping, 2.01 s
        // wraps past 1.92 s to 0.09 s, frame 1; without it, 5 s stays on frame 23.
        for (const At& a : {At{0, true, 0}, At{0.081, true, 1}, At{1.0, true, 12}, At{1.92 + 0.09, true, 1},
                            At{5, false, 23}})
            EXPECT_EQ(clip->FrameAt(a.t, a.loop), a.frame) << a.t;
    }
}

TEST(VideoClip, AFileWithoutAnAnimationPlaysAsItsFirstFrame) {
    std::string error;
    auto still = platform::VideoClip::Load(std::string(HIVE_CONTENT_DIR) + "/sprites/bee.png", error);
    ASSERT_TRUE(still) << error;
    EXPECT_TRUE(still->still);
    EXPECT_EQ(still->frames.size(), 1u);
    EXPECT_EQ(still->FrameAt(3, true), 0u);
    EXPECT_FALSE(platform::VideoClip::Decode("not a clip", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
