// The demo and attract scenes played headless over the pack the build wrote. The title left
// idle hands over to scene 9 and then to the demo, which plays row 0 by itself for its 1533
// frames (zombies come, the demo's typists finish words, the music starts in the second frame)
// and goes on along the route to the splash and the mode select, whose idle time brings the
// title back. Each visit plays the next row (romaji, kana, romaji; the gate's wait for flag 19
// stepped over) and the fourth plays row 0 again. The demo replays: two runs whose generator
// drew differently before it draw the same demo frame for frame. The attract scenes fly their paths to
// the end of their scripts and the route leads back to the title; a start press leaves any of
// them for the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_play.h"
#include "game_runner.h"
#include "game_state.h"
#include "game_update.h"
#include "menu_mode_select.h"
#include "minigame_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "title_scene.h"
#include "typing_matcher.h"
#include "wq_math.h"

namespace {

using game_runner::Runner;

constexpr u32 kDemoFrames = 1533;
constexpr u32 scan_alt = 0x38, scan_f2 = 0x3C;

// The scenes the run went through, each once per stay, from frame `from` on.
std::vector<u32> scenes_from(const Runner& r, u32 from) {
    std::vector<u32> out;
    for (const game_runner::frame_record& f : r.records())
        if (f.frame >= from && (out.empty() || out.back() != f.scene)) out.push_back(f.scene);
    return out;
}

u32 frames_in(const Runner& r, u32 scene, u32 state, u32 from = 0) {
    u32 n = 0;
    for (const game_runner::frame_record& f : r.records()) n += f.frame >= from && f.scene == scene && f.scene_state == state;
    return n;
}

// Into the demo's first running frame.
bool enter_demo(Runner& r) {
    scene_goto(scene_demo_play);
    return r.run_until([] { return g_scene == scene_demo_play && g_scene_state == 1; }, 10);
}

TEST(DemoPlayRun, TheIdleTitleLeadsToTheDemoWhichPlaysRow0ToItsEndAndTheIdleLoopReturnsToTheTitle) {
    Runner r;
    ASSERT_TRUE(r.start(5));
    r.watch("enemies", [] { return s64(g_enemy_count); });
    r.watch("music", [] { return s64(sound_current_music_cue()); });
    r.watch("input", [] { return s64(g_typing_input_mode); });
    r.watch("timer", [] { return s64(g_scene_timer); });
    ASSERT_TRUE(r.boot_to_mode_select());
    g_demo_row = 0;
    // The title entered at its logo, as after a game: its idle time runs out at 1380.
    g_title_skip = 1;
    scene_goto(scene_title);
    const u32 from = r.frame();
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_demo_play; }, title_timeout_frames + 2400));
    const u32 demo_start = r.frame();
    ASSERT_TRUE(r.run_until([] { return g_scene != scene_demo_play; }, kDemoFrames + 10));
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_mode_select; }, 600));

    EXPECT_EQ(scenes_from(r, from),
              (std::vector<u32>{ scene_title, scene_timeline, scene_demo_play, scene_splash, scene_mode_select }));
    // From the set-up frame to the frame that hands over (its record shows the next scene).
    u32 setup = 0, handed_over = 0;
    for (const game_runner::frame_record& f : r.records()) {
        if (!setup && f.frame >= demo_start && f.scene == scene_demo_play && f.scene_state == 1) setup = f.frame;
        if (setup && !handed_over && f.scene == scene_splash) handed_over = f.frame;
    }
    EXPECT_EQ(handed_over - setup, kDemoFrames) << "frames the demo ran after its set-up";
    EXPECT_EQ(g_demo_row, 1) << "the next visit plays the next row";

    s64 most_enemies = 0;
    for (const game_runner::frame_record& f : r.records()) {
        if (f.frame < demo_start || f.scene != scene_demo_play || f.scene_state != 1) continue;
        const s64 timer = f.counters[3];   // 0 in the set-up frame, then the demo's frame
        EXPECT_EQ(f.stage, 0u);
        EXPECT_EQ(f.area, 4u);
        most_enemies = std::max(most_enemies, f.counters[0]);
        EXPECT_EQ(f.counters[2], s64('A')) << "romaji, frame " << timer;
        if (timer < 2) EXPECT_EQ(f.counters[1], 0) << "no music before the second frame, frame " << timer;
        else EXPECT_EQ(f.counters[1], s64(demo_play_table[0].music_cue)) << "frame " << timer;
    }
    EXPECT_GE(most_enemies, 3) << "zombies came";
    EXPECT_GE(r.lines_with(" graded: ").size(), 6u) << "the demo's typists finished words";
    EXPECT_EQ(r.lines_with("stage 0: area 4 starts").size(), 1u) << "one area start: one seeding";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();

    // The mode select's three idle minutes (cut short here) bring the title back.
    r.run(2);
    menu_mode_work* w = menu_mode_task_work();
    ASSERT_NE(w, nullptr);
    w->idle = menu_mode_idle_limit - 2;
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_title; }, 5));
}

// Each visit plays the next row: its stretch, its display, its music; the gate's row passes
// the wait for flag 19 (nobody raises it) and its zombies come. After the last row the end row
// sends the fourth visit back to row 0. The rows' time is cut short once play is seen.
TEST(DemoPlayRun, EachVisitPlaysTheNextRowAndTheFourthPlaysRow0Again) {
    struct Visit {
        s32 row;
        u16 area;
        u8 input;
    };
    const Visit visits[] = { { 0, 4, 'A' }, { 1, 5, 'K' }, { 2, 6, 'A' }, { 0, 4, 'A' } };
    Runner r;
    ASSERT_TRUE(r.start(8));
    ASSERT_TRUE(r.boot_to_mode_select());
    g_demo_row = 0;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.row);
        ASSERT_TRUE(enter_demo(r));
        EXPECT_EQ(g_demo_row, v.row);
        EXPECT_EQ(g_stage, 0u);
        EXPECT_EQ(g_area, v.area);
        EXPECT_EQ(g_typing_input_mode, v.input);
        EXPECT_EQ(g_demo_time_left, 1536);
        r.run(1);
        EXPECT_EQ(sound_current_music_cue(), 0u) << "not in the first frame";
        r.run(1);
        EXPECT_EQ(sound_current_music_cue(), demo_play_table[v.row].music_cue);
        ASSERT_TRUE(r.run_until([] { return g_enemy_count >= 3; }, 300)) << "no zombies";
        g_demo_time_left = 10;
        ASSERT_TRUE(r.run_until([] { return g_scene != scene_demo_play; }, 10));
        EXPECT_EQ(g_demo_row, (v.row + 1) % 4);
        EXPECT_EQ(g_scene, u32(scene_splash));
    }
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

// The demo's frames as the runner recorded them, without the frame numbers: what was drawn,
// what the stand-ins were asked and what the game traced. `draws` numbers are taken from the
// shared generator, and as many words from the players' word deck, before the demo starts; with
// `earlier_visit` the demo has already played a while in this process and been left: each
// visit deals from the demo's own deck afresh.
std::string demo_trace(u32 draws, bool earlier_visit) {
    return game_runner::in_child_process([draws, earlier_visit] {
        Runner r;
        if (!r.start(5)) return std::string();
        r.digest_draws();
        if (!r.boot_to_mode_select()) return std::string();
        for (u32 i = 0; i < draws; ++i) {
            wqRand(0, 100);
            minigame_word_deck_next();
        }
        if (earlier_visit) {
            g_demo_row = 0;
            if (!enter_demo(r)) return std::string();
            r.run(600);
            scene_goto(scene_mode_select);
            if (!r.run_until([] { return g_scene == scene_mode_select; }, 10)) return std::string();
            r.run(5);
        }
        g_demo_row = 0;
        if (!enter_demo(r)) return std::string();
        const u32 from = r.frame();
        r.run(900);
        std::string out;
        for (const game_runner::frame_record& f : r.records()) {
            if (f.frame < from) continue;
            out += std::to_string(f.scene) + " " + std::to_string(f.area) + " " + std::to_string(f.draws) + " " +
                   std::to_string(f.calls) + "\n";
            for (const std::string& l : f.lines) out += l + "\n";
        }
        return out;
    });
}

// The lines a demo trace holds without its per-frame draw summaries.
std::string traced_lines(const std::string& trace) {
    std::string out;
    size_t at = 0;
    while (at < trace.size()) {
        size_t end = trace.find('\n', at);
        if (end == std::string::npos) end = trace.size();
        const std::string line = trace.substr(at, end - at);
        if (line.rfind("5 ", 0) != 0) out += line + "\n";
        at = end + 1;
    }
    return out;
}

TEST(DemoPlayRun, TheDemoReplaysFrameForFrameWhateverTheGeneratorDrewBeforeIt) {
    const std::string a = demo_trace(0, false);
    const std::string b = demo_trace(37, false);
    const std::string c = demo_trace(0, true);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a.find(" graded: "), std::string::npos) << "words were finished in the stretch compared";
    EXPECT_TRUE(a == b) << "the two demos differ";
    // A later visit starts on a later frame count, which the screen's running animations follow;
    // its play (the words, keys, grades and spawns traced) is the same.
    EXPECT_TRUE(traced_lines(a) == traced_lines(c)) << "a second visit plays differently from the first";
}

// The attract scenes: Alt+F2 in the title starts the first; each flies its path to the end of
// its script (no halt), and the route leads from the second to the first and from the first
// back to the title.
TEST(DemoPlayRun, TheAttractScenesFlyToTheEndOfTheirScriptsAndTheRouteLeadsBackToTheTitle) {
    Runner r;
    ASSERT_TRUE(r.start(6));
    r.watch("enemies", [] { return s64(g_enemy_count); });
    ASSERT_TRUE(r.boot_to_mode_select());
    g_title_skip = 1;
    scene_goto(scene_title);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_title && g_scene_state == 1; }, 10));
    r.run(40);
    r.key(r.frame(), scan_alt, true);
    r.press(r.frame() + 1, scan_f2);
    r.key(r.frame() + 3, scan_alt, false);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_attract; }, 10)) << "Alt+F2 in the title";
    u32 from = r.frame();
    ASSERT_TRUE(r.run_until([] { return g_scene != scene_attract; }, 1000));
    EXPECT_EQ(g_scene, u32(scene_title));
    EXPECT_GE(frames_in(r, scene_attract, 1, from), 480u) << "the whole flight";
    EXPECT_LE(frames_in(r, scene_attract, 1, from), 490u);

    r.run(5);
    scene_goto(scene_attract_2);
    from = r.frame();
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_title; }, 2000));
    EXPECT_EQ(scenes_from(r, from), (std::vector<u32>{ scene_attract_2, scene_attract, scene_title }));
    EXPECT_GE(frames_in(r, scene_attract_2, 1, from), 420u);
    EXPECT_EQ(r.lines_with("stage 15: its last area has ended").size(), 1u);
    EXPECT_EQ(r.lines_with("stage 14: its last area has ended").size(), 2u);

    s64 most = 0;
    for (const game_runner::frame_record& f : r.records())
        if (f.scene == scene_attract || f.scene == scene_attract_2) most = std::max(most, f.counters[0]);
    EXPECT_GE(most, 5) << "zombies in the scenes";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

// A start press from the fourth frame on leaves the demo and the attract scenes for the title,
// which shows its logo at once.
TEST(DemoPlayRun, AStartPressLeavesTheDemoAndTheAttractScenesForTheTitlesLogo) {
    Runner r;
    ASSERT_TRUE(r.start(9));
    ASSERT_TRUE(r.boot_to_mode_select());
    for (u32 scene : { scene_demo_play, scene_attract, scene_attract_2 }) {
        SCOPED_TRACE(scene);
        scene_goto(s32(scene));
        ASSERT_TRUE(r.run_until([scene] { return g_scene == scene && g_scene_state == 1; }, 10));
        r.run(20);
        r.press(r.frame(), game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return g_scene == scene_title; }, 4));
        r.run(1);
        EXPECT_GE(g_scene_timer, title_skip_start) << "the logo at once";
        scene_goto(scene_mode_select);
        ASSERT_TRUE(r.run_until([] { return g_scene == scene_mode_select; }, 10));
    }
}

} // namespace
