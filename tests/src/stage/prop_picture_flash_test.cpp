// The picture flash: 150 frames at the foot of the screen, fading over the last 15, and on
// stage 5 replaced by the next one.
#include "prop_fixture.h"

#include <vector>

namespace {

using namespace prop_test;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct sprite {
    u32 picture;
    std::vector<f64> args;
};
std::vector<sprite> g_sprites;

void watch_sprites(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sprite_draw_params" && count == 10) g_sprites.push_back({ u32(args[0]), { args, args + count } });
}

class PictureFlash : public Props {
protected:
    void SetUp() override {
        Props::SetUp();
        g_sprites.clear();
        g_standin_call_hook = watch_sprites;
    }
    static std::vector<sprite> frame_sprites() {
        g_sprites.clear();
        frame();
        return g_sprites;
    }
};

TEST_F(PictureFlash, ShowsForA150FramesFadingOverTheLast15) {
    g_stage = 5;   // one flash alone is not replaced
    picture_flash_spawn(1200);
    EXPECT_EQ(g_picture_flash_count, 1);
    std::vector<f64> alphas;
    for (u32 f = 1; f <= 150; ++f) {
        const std::vector<sprite> s = frame_sprites();
        ASSERT_EQ(s.size(), 1u) << "frame " << f;
        EXPECT_EQ(s[0].picture, 1200u);
        // x, y, depth, scale, colour, blend, flags
        EXPECT_EQ(s[0].args[1], 320.0);
        EXPECT_EQ(s[0].args[2], 378.0);
        EXPECT_FLOAT_EQ(f32(s[0].args[3]), 0.001f);
        EXPECT_EQ(s[0].args[4], 1.0);
        EXPECT_EQ(s[0].args[5], 1.0);
        EXPECT_EQ(s[0].args[6], 0.0);
        EXPECT_EQ(s[0].args[8], -1.0);
        EXPECT_EQ(s[0].args[9], 10.0);
        alphas.push_back(s[0].args[7]);
    }
    EXPECT_TRUE(frame_sprites().empty());
    EXPECT_EQ(tasks_with(picture_flash_run), 0u);
    EXPECT_EQ(g_picture_flash_count, 0);
    EXPECT_EQ(alphas[0], 1.0);
    EXPECT_EQ(alphas[133], 1.0);                    // counter 134
    EXPECT_FLOAT_EQ(f32(alphas[134]), 1.0f);        // counter 135: the fade starts
    EXPECT_FLOAT_EQ(f32(alphas[139]), 10.0f / 15.0f);
    EXPECT_FLOAT_EQ(f32(alphas[149]), 0.0f);
}

TEST_F(PictureFlash, OnStageFiveANewFlashEndsTheOlderAtItsNextUpdate) {
    for (u32 stage : { 5u, 4u }) {
        task_free_all();
        task_start_tree(nullptr);
        g_stage = stage;
        picture_flash_spawn(1200);
        for (u32 f = 0; f < 10; ++f) frame();
        picture_flash_spawn(1201);
        EXPECT_EQ(g_picture_flash_count, 2);
        const std::vector<sprite> s = frame_sprites();
        if (stage == 5) {
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(s[0].picture, 1201u);
            EXPECT_EQ(tasks_with(picture_flash_run), 1u);
            EXPECT_EQ(g_picture_flash_count, 1);
        } else {
            EXPECT_EQ(s.size(), 2u);
            EXPECT_EQ(g_picture_flash_count, 2);
        }
    }
}

// A flash freed with its scene never reaches its own end: the next stage 5 flash must not
// take it for an older one still showing and end itself at once.
TEST_F(PictureFlash, AFlashFreedWithItsSceneIsNotCountedOn) {
    g_stage = 5;
    picture_flash_spawn(1200);
    frame();
    task_free_all();
    task_start_tree(nullptr);
    picture_flash_spawn(1201);
    EXPECT_EQ(g_picture_flash_count, 1);
    u32 shown = 0;
    for (u32 f = 0; f < 200; ++f) shown += u32(frame_sprites().size());
    EXPECT_EQ(shown, 150u);
    EXPECT_EQ(g_picture_flash_count, 0);
}

} // namespace
