// The VS Boss face of the title card: the intro picture until the stage's flag, the fight
// clock while the boss fight runs, the final time blinking, and the clock's digits.
#include "stage_fixture.h"

#include "hud_stage_intro.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

// Checks the fight clock's digits directly through vs_clock_split, then plays one title card from
// intro to final time. The card test drives it by globals: an event flag dismisses the intro, and
// g_boss_fight starts and stops the clock. Results are read from g_boss_time, the card's step and
// the sprite numbers that a call hook collects.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

TEST(VsClock, MinutesSecondsAndHundredthsDropWholeHours) {
    struct Case {
        s32 frames;
        vs_clock_digits d;
    };
    // A -1 stands for a blank tens-of-minutes digit. Hundredths are cut, not rounded, and come
    // from the frames left over in the second: 30 frames give 50.
    const Case cases[] = {
        { 3599, { -1, 0, 5, 9, 9, 8 } },          // 59 x 100 / 60 = 98
        { 61 * 3600, { -1, 1, 0, 0, 0, 0 } },     // 61 minutes show 1
        { 10 * 3600, { 1, 0, 0, 0, 0, 0 } },      // tens of minutes from ten minutes on
        { 10 * 3600 - 1, { -1, 9, 5, 9, 9, 8 } },
        { 59 * 3600 + 59 * 60 + 30, { 5, 9, 5, 9, 5, 0 } },
        { -5, { -1, 0, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const vs_clock_digits d = vs_clock_split(c.frames);
        EXPECT_EQ(d.tens_of_minutes, c.d.tens_of_minutes) << c.frames;
        EXPECT_EQ(d.minutes, c.d.minutes) << c.frames;
        EXPECT_EQ(d.tens_of_seconds, c.d.tens_of_seconds) << c.frames;
        EXPECT_EQ(d.seconds, c.d.seconds) << c.frames;
        EXPECT_EQ(d.tens_of_hundredths, c.d.tens_of_hundredths) << c.frames;
        EXPECT_EQ(d.hundredths, c.d.hundredths) << c.frames;
    }
}

std::vector<u32> g_sprites;
void watch_sprites(const char* name, const f64* args, u32 count) {
    // Passes the call on first, so watch_calls still sees everything while sprite numbers are also
    // gathered here.
    watch_calls(name, args, count);
    if (std::string(name) == "sprite_draw" && count > 0) g_sprites.push_back(u32(args[0]));
}

class VsIntro : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // Installed after the base set-up, which therefore cannot replace it.
        g_standin_call_hook = watch_sprites;
        g_game_mode = 4;
        g_stage = 0;
        g_vs_boss_level = 2;
        g_boss_time = 0;
        g_boss_fight = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        // The bit that the card clears when its intro goes; the test checks it.
        g_stage_flags = 0x20;
        card_ = reinterpret_cast<actor*>(task_create(hud_stage_intro_run, sizeof(actor)));
        task_clear_work(&card_->task);
    }
    void TearDown() override {
        g_boss_fight = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        Stage::TearDown();
    }
    u32 intro_tiles_drawn() {
        u32 n = 0;
        // Counts the 20 intro tiles, 2960 to 2979, over all frames since g_sprites was last
        // cleared: 20 after one frame, 40 after two.
        for (u32 p : g_sprites) n += p >= 2960 && p < 2980 ? 1 : 0;
        return n;
    }
    actor* card_ = nullptr;
};

TEST_F(VsIntro, TheIntroHoldsUntilTheFlagThenTheClockCountsTheFightAndBlinks) {
    frame();
    EXPECT_EQ(g_typing_level, 7) << "the start level of VS Boss level 2";
    EXPECT_EQ(intro_tiles_drawn(), 20u);
    frame();
    EXPECT_EQ(intro_tiles_drawn(), 40u);
    g_event_flags[2] = 1;
    frame();                       // the flag is seen after this frame's drawing
    frame();                       // the intro goes
    EXPECT_EQ(g_stage_flags & 0x20, 0u);
    // Emptied so that the next count covers a single frame without the intro.
    g_sprites.clear();
    frame();
    EXPECT_EQ(intro_tiles_drawn(), 0u);
    EXPECT_EQ(g_boss_time, 0);
    g_boss_fight = 1;
    // The clock gains one per frame while the fight flag is set, so 3599 frames read 3599.
    for (u32 f = 0; f < 3599; ++f) frame();
    EXPECT_EQ(g_boss_time, 3599);
    g_boss_fight = 0;
    frame();
    EXPECT_EQ(g_boss_time, 3599) << "the clock stops with the fight";
    EXPECT_EQ(card_->step, 5);
    // The frame that stopped the clock entered step 5; after 121 more it is still there, and the
    // 122nd moves it to step 6.
    for (u32 f = 0; f < 121; ++f) frame();
    EXPECT_EQ(card_->step, 5);
    frame();
    EXPECT_EQ(card_->step, 6) << "the final time blinked for 122 frames";
    frame();
    EXPECT_EQ(card_->step, 6);
    EXPECT_EQ(tasks_with(hud_stage_intro_run), 1u) << "the face stays until the stage ends";
}

} // namespace
