// The skip prompt as the spawn code makes it (object type 0x63), against a recording of its
// picture draws: the blink, a skip that cuts the camera path short and raises the skip words,
// the frame after it, and the end when skipping is no longer offered.
#include "typing_play_fixture.h"

#include "camera_slots.h"
#include "game_update.h"
#include "skip_prompt.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

struct Prompt : Play {
    Prompt() {
        g_event_skip_allowed = 1;
        g_event_skip = 0;
        g_skip_prompt_used = 0;
        g_skip_request = 0;
        g_camera_slots[0].frame = 120;
        g_camera_slots[0].end_frame = 400;
        object_type_handlers_fill(object_type_table);
    }
    ~Prompt() {
        g_event_skip_allowed = 0;
        g_event_skip = 0;
        g_skip_prompt_used = 0;
        g_skip_request = 0;
    }
    static void spawn_prompt() { task_clear_work(task_create(object_type_handler(0x63), sizeof(actor))); }
    static bool alive() { return task_get_root()->first_pre != nullptr; }
    // One frame; whether the prompt's picture was drawn.
    bool step() {
        g_calls.clear();
        frame();
        return count_calls("sprite_draw", skip_prompt_picture) == 1;
    }
};

TEST(SkipPrompt, BlinksFor45FramesOfEvery60AndNotInTheLessons) {
    for (const u32 mode : { 0u, 2u }) {
        Prompt p;
        g_game_mode = mode;
        g_frame_count = 599;   // the first frame is g_frame_count 600
        p.spawn_prompt();
        std::vector<u32> shown;
        for (u32 i = 0; i < 120; ++i)
            if (p.step()) shown.push_back(g_frame_count % 60);
        ASSERT_TRUE(p.alive());
        if (mode == 2) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 90u);
        for (u32 f : shown) EXPECT_LT(f, 45u);
        g_calls.clear();
        g_frame_count = 599;
        p.frame();
        ASSERT_EQ(g_calls.size(), 2u) << "sprite_draw, and the record it draws";
        // picture, x, y, depth, scale x, scale y, colour, flags
        EXPECT_EQ(g_calls[0].name, "sprite_draw");
        EXPECT_EQ(g_calls[0].args, (std::vector<f64>{ 676, 368, 18, f64(0.99f), f64(0.9f), f64(0.9f), 0, 0x2000 }));
    }
}

TEST(SkipPrompt, ARequestCutsThePathShortSetsTheSkipWordsAndEndsTheFrameAfter) {
    Prompt p;
    g_skip_request = 1;   // pressed before the prompt was there: dropped by its start
    p.spawn_prompt();
    p.step();
    EXPECT_EQ(g_skip_request, 0u);
    EXPECT_EQ(g_event_skip, 0u);
    EXPECT_EQ(g_camera_slots[0].end_frame, 400);

    g_camera_slots[0].frame = 150;
    g_skip_request = 1;
    p.step();
    EXPECT_EQ(g_camera_slots[0].end_frame, 150) << "the path ends at its current frame";
    EXPECT_EQ(g_skip_request, 0u);
    EXPECT_EQ(g_event_skip, 1u);
    EXPECT_EQ(g_skip_prompt_used, 1u);
    ASSERT_TRUE(p.alive());

    EXPECT_FALSE(p.step()) << "the frame after the skip draws nothing";
    EXPECT_EQ(g_skip_prompt_used, 0u);
    EXPECT_EQ(g_event_skip, 1u) << "left for the event script to clear";
    EXPECT_FALSE(p.alive());
}

TEST(SkipPrompt, EndsWhenSkippingIsNoLongerOfferedEvenWithARequest) {
    Prompt p;
    p.spawn_prompt();
    p.step();
    g_event_skip_allowed = 0;
    g_skip_request = 1;
    EXPECT_FALSE(p.step());
    EXPECT_FALSE(p.alive());
    EXPECT_EQ(g_event_skip, 0u);
    EXPECT_EQ(g_camera_slots[0].end_frame, 400);
}

} // namespace
