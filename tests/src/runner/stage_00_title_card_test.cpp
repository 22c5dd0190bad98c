// Stage 0's title card headless, over the pack the build wrote: in Arcade the script loads the
// stage's title pictures, the card draws its title and emblem for 180 frames over hidden scenery
// with the bars in and shots off, releases the pictures and raises flag 248; only then do the
// bars leave. A start press cuts the card short, but not in its first 20 frames.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "event_script.h"
#include "game_runner.h"
#include "game_state.h"
#include "picture_groups.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "stage_title_card.h"
#include "title_card_pictures.h"

namespace {

using game_runner::Runner;

constexpr u32 kStage0Group = title_card_group_first;   // 513
constexpr u32 kStage0Emblem = 1342;

// What the card left in one frame.
struct CardFrame {
    bool emblem = false;              // the stage's emblem was drawn
    std::vector<u32> title;           // the title pieces drawn, in order
    bool hidden = false;              // the scenery was hidden
    bool shots = false;               // shots were allowed
    u32 phase = 0;                    // the letterbox phase
    bool flag = false;                // flag 248 at the frame's end
};

CardFrame frame_of(const Runner& r) {
    CardFrame f;
    for (const auto& c : r.last_calls()) {
        if (c.first != "sprite_draw_params" || c.second.empty()) continue;
        const u32 picture = u32(c.second[0]);
        if (picture == kStage0Emblem) f.emblem = true;
        if (picture >= 677 && picture <= 684) f.title.push_back(picture);
    }
    f.hidden = (g_stage_flags & title_card_scenery_hidden) != 0;
    f.shots = g_shot_allowed != 0;
    f.phase = g_stage_phase;
    f.flag = g_event_flags[title_card_done_flag] != 0;
    return f;
}

// From the stage's start (Enter on Arcade) until `frames` frames after flag 248 rose, pressing
// Enter `press_at` frames after the card first drew (none when negative). The frames from the
// card's first drawing on.
std::vector<CardFrame> card_frames(Runner& r, s32 press_at, u32 after_flag, bool* loaded_while_shown) {
    std::vector<CardFrame> out;
    *loaded_while_shown = true;
    for (u32 n = 0; n < 2000; ++n) {
        if (!out.empty() && press_at >= 0 && out.size() == u32(press_at)) r.press(r.frame(), game_runner::scan_enter);
        r.step();
        const CardFrame f = frame_of(r);
        if (out.empty() && !f.emblem) continue;
        // The frame that ends the card releases the pictures after drawing them.
        if (f.emblem && !f.flag && picture_group_state(kStage0Group) != picture_group_loaded) *loaded_while_shown = false;
        out.push_back(f);
        if (f.flag && after_flag-- == 0) break;
    }
    return out;
}

// The frame (from the card's first) in which flag 248 rose; -1 never.
s32 flag_frame(const std::vector<CardFrame>& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].flag) return s32(i);
    return -1;
}

TEST(Stage0TitleCard, TheCardShowsFor180FramesThenTheBarsLeave) {
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    ASSERT_EQ(g_stage, 0u);
    EXPECT_EQ(g_event_flags[title_card_done_flag], 0u);

    bool loaded = false;
    const std::vector<CardFrame> frames = card_frames(r, -1, 120, &loaded);
    ASSERT_FALSE(frames.empty()) << "the card never drew its emblem\n" << r.trace_text().substr(0, 3000);
    EXPECT_TRUE(loaded) << "the card drew before its pictures were in";
    ASSERT_EQ(flag_frame(frames), 179) << "180 frames of the card, the flag raised at the end of the last";

    // The title flies in on the first frame: P0 twice (the line and its echo), P1 twice.
    EXPECT_EQ(frames[0].title, (std::vector<u32>{ 677, 677, 678, 678 }));
    for (s32 i = 0; i < 180; ++i) {
        EXPECT_TRUE(frames[i].emblem) << "frame " << i;
        // Read at the frame's end: the last frame of the card shows the scenery again.
        EXPECT_EQ(frames[i].hidden, i < 179) << "frame " << i;
        EXPECT_FALSE(frames[i].shots) << "shots allowed under the card at frame " << i;
        EXPECT_NE(frames[i].phase, 1u) << "the bars left under the card at frame " << i;
    }
    // Over: the pictures released, the scenery back, and the bars leave only now.
    EXPECT_EQ(picture_group_state(kStage0Group), picture_group_unloaded);
    s32 bars_leave = -1;
    for (size_t i = 180; i < frames.size() && bars_leave < 0; ++i) {
        EXPECT_FALSE(frames[i].emblem) << "frame " << i;
        EXPECT_FALSE(frames[i].hidden) << "frame " << i;
        if (frames[i].phase == 1) bars_leave = s32(i);
    }
    EXPECT_GT(bars_leave, 180) << "the bars never left after the card";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

TEST(Stage0TitleCard, StartCutsTheCardShortButNotInItsFirst20Frames) {
    struct Case {
        s32 press;       // frames after the card's first
        s32 flag;        // the card's frame that raised flag 248
    };
    const Case cases[] = { { 10, 179 }, { 40, 40 } };
    for (const Case& c : cases) {
        const std::string got = game_runner::in_child_process([&] {
            Runner r;
            if (!r.start(7) || !r.boot_to_mode_select() || !r.enter_story_play()) return std::string("no stage");
            bool loaded = false;
            return std::to_string(flag_frame(card_frames(r, c.press, 0, &loaded)));
        });
        EXPECT_EQ(got, std::to_string(c.flag)) << "Enter " << c.press << " frames into the card";
    }
}

// Every stage's title group and the wipe's group load whole from the pack the build wrote (a
// packed group larger than the loader's work copy would be refused), and go again on release.
TEST(Stage0TitleCard, EveryTitleGroupAndTheWipeLoadFromThePack) {
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    std::vector<u32> groups(std::begin(title_card_groups), std::end(title_card_groups));
    groups.push_back(title_wipe_group);
    for (u32 g : groups) {
        res_request_picture_group(g);
        res_wait_all();
        EXPECT_EQ(picture_group_state(g), picture_group_loaded) << "group " << g;
        res_request_picture_group_unload(g);
        res_wait_all();
        EXPECT_EQ(picture_group_state(g), picture_group_unloaded) << "group " << g;
    }
    EXPECT_TRUE(r.lines_with("picture group").empty()) << r.lines_with("picture group").front();
}

} // namespace
