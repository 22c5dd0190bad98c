// The small object types as the spawn code finds them in the handler table, the start-press
// and self-playing scene tests, and the abort keys with their latch in every scene.
#include "stage_draw_recorder.h"

#include <cstring>

#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_mode_select.h"
#include "frontend_services.h"
#include "scene_abort.h"
#include "scene_tests.h"
#include "stage_services.h"
#include "stage_small_objects.h"
#include "tally_screen.h"
#include "word_target.h"

using namespace stage_test;

namespace {

// Steps spawned object tasks and sets process-wide game state by hand to check what a frame or a
// single call leaves behind. The object tests put tasks under the root by type number, run the
// task tree, then read the route choice, the live tasks or the recorded draws. The scene, abort
// and start-skip tests spawn nothing: a table row writes the scene, pad or key globals, calls the
// function under test and compares its result or the request flags. Those globals outlive a test,
// so a row first sets what it depends on.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// An object of the type, spawned under the root as the spawn code does.
task_header* spawn(u32 type) {
    // The table is filled before the lookup on every spawn, so a test needs no handler setup of
    // its own.
    object_type_handlers_fill(object_type_table);
    // Only the header's size is requested, so this helper suits types that keep no data of their
    // own behind the header.
    return task_create(object_type_handler(type), sizeof(task_header));
}

// Counts the tasks on the root's first_pre list only; it does not descend into their children. A
// null update counts every live task, otherwise the update function must match too.
u32 live_tasks_under_root(task_update_fn update = nullptr) {
    u32 n = 0;
    // The conditional applies to the whole && expression, so a task adds 1 or 0. A task with alive
    // at 0 can still be linked and is passed over.
    for (task_header* t = task_get_root()->first_pre; t; t = t->next) n += t->alive && (!update || t->update == update) ? 1 : 0;
    return n;
}

// The start values tell a write from no write: 0x64 turns route 2 into 0, while 0x62 starts from
// the same 2 and must leave it.
TEST(StageObjects, TypesThatEndInTheirFirstFrame) {
    struct Case {
        u32 type;
        s32 route_before, route_after;
        u32 tasks_after;   // live tasks under the root after the frame
    };
    const Case cases[] = {
        { 0x62, 2, 2, 0 },
        { 0x64, 2, 0, 0 },
        { 0x61, 1, 1, 1 },   // the tally it started runs on
    };
    for (const Case& c : cases) {
        StageFrame f;
        g_route_choice = c.route_before;
        task_header* object = spawn(c.type);
        ASSERT_NE(object, nullptr);
        f.frame();
        // The header is read after its task has ended, so this check relies on the frame leaving a
        // finished task's memory readable.
        EXPECT_EQ(object->alive, 0u) << std::hex << c.type;
        EXPECT_EQ(g_route_choice, c.route_after) << std::hex << c.type;
        EXPECT_EQ(live_tasks_under_root(), c.tasks_after) << std::hex << c.type;
        // Shows that the one live task left by 0x61 is the tally and not the object itself.
        EXPECT_EQ(live_tasks_under_root(tally_task_update), c.type == 0x61 ? 1u : 0u) << std::hex << c.type;
    }
}

TEST(StageObjects, TheRouteChoiceFollowsTheFinishedWordsEveryFrameUntilAClearOverridesItOnce) {
    StageFrame f;
    task_header* chooser = spawn(0x65);
    // Values 0 to 2 give route 1, 3 and 4 give route 2, and 5 or more give 0. The closing 1 comes
    // after 200 to show that the choice also goes back and does not stick.
    const std::pair<u32, s32> table[] = { { 0, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 0 }, { 200, 0 }, { 1, 1 } };
    for (const auto& [flags, route] : table) {
        g_words_finished_flags = flags;
        // No row expects -7, so a frame in which the chooser writes nothing fails the check.
        g_route_choice = -7;
        f.frame();
        EXPECT_EQ(g_route_choice, route) << flags;
        EXPECT_EQ(chooser->alive, 1u);
    }
    g_words_finished_flags = 3;
    // Spawned second on purpose: the chooser first writes 2 for flags 3, then this object replaces
    // it with 0 in the same frame.
    task_header* clear = spawn(0x64);
    f.frame();
    EXPECT_EQ(g_route_choice, 0) << "the later object runs after the chooser";
    EXPECT_EQ(clear->alive, 0u);
    f.frame();
    EXPECT_EQ(g_route_choice, 2) << "and the chooser overwrites it again";
}

TEST(StageObjects, TheModelRowIsDrawnInViewSpaceWithItsGaps) {
    StageFrame f;
    spawn(0x66);
    // The second pass shows that the row does not drift or add up from frame to frame.
    for (int frame = 0; frame < 2; ++frame) {
        g_drawn.clear();
        matrix_identity();
        matrix_translate(500.0f, -20.0f, 7.0f);   // a camera's view on the base: not used
        // The tree is run directly, not through the frame helper, so that the matrix set just
        // above is the one the object finds.
        task_run_tree(task_get_root());
        ASSERT_EQ(g_drawn.size(), 13u) << "15 places, two gaps";
        // k counts recorded draws and i counts places. A gap advances only i, so it keeps its
        // width: place 0 is at x -0.288, place 8 at 0 and place 14 at 0.216.
        u32 k = 0;
        for (u32 i = 0; i < model_row_count; ++i) {
            if (model_row_models[i] == 0) continue;
            const drawn& d = g_drawn[k++];
            EXPECT_EQ(d.model, model_row_models[i]) << i;
            EXPECT_FLOAT_EQ(d.x(), 0.036f * f32(i) - 0.288f) << i;
            EXPECT_FLOAT_EQ(d.y(), 0.05f) << i;
            EXPECT_FLOAT_EQ(d.z(), -0.95f) << i;
            // The length of a matrix row is the scale along that axis, so the models are drawn at
            // a twentieth of their size.
            EXPECT_FLOAT_EQ(d.row_length(0), 0.05f) << i;
        }
        // Every matrix pushed while drawing must have been popped again.
        EXPECT_EQ(matrix_depth(), 0u);
    }
}

// ---- Scene tests -----------------------------------------------------------------------------

TEST(SceneTests, StartPressOutsideAndInsideTheModeSelect) {
    struct Case {
        u32 scene;
        u32 pair;   // both shared-start flags set
        u32 pad;
        s32 player;
        bool pressed;
    };
    // Player 1's bits are player 0's shifted up by 16: 0x8 becomes 0x80000. The mode select also
    // takes 0x4 and 0x40000, and with the pair flags set it takes either player's bits for both.
    // Players 2 and -1 get nothing even with every bit set.
    const Case cases[] = {
        { scene_stage_play, 0, 0x8, 0, true },       { scene_stage_play, 0, 0x80000, 1, true },
        { scene_stage_play, 0, 0x8, 1, false },      { scene_stage_play, 0, 0x4, 0, false },
        { scene_stage_play, 1, 0x40000, 0, false },  { scene_title, 0, 0x80000, 1, true },
        { scene_mode_select, 0, 0x4, 0, true },      { scene_mode_select, 0, 0x8, 0, true },
        { scene_mode_select, 0, 0x40000, 1, true },  { scene_mode_select, 0, 0x80000, 1, true },
        { scene_mode_select, 0, 0x4, 1, false },     { scene_mode_select, 0, 0x40000, 0, false },
        { scene_mode_select, 1, 0x4, 1, true },      { scene_mode_select, 1, 0x80000, 0, true },
        { scene_mode_select, 0, 0x2, 0, false },     { scene_stage_play, 0, 0xFFFFFFFF, 2, false },
        { scene_mode_select, 1, 0xFFFFFFFF, -1, false },
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_pair_start_flags[0] = 1;   // one of the two alone does not share the start
        // The 5 shows that a flag need not be exactly 1 to count as set.
        g_pair_start_flags[1] = c.pair ? 5 : 0;
        g_pad_pressed = c.pad;
        EXPECT_EQ(input_start_pressed(c.player) != 0, c.pressed) << c.scene << " " << std::hex << c.pad << " " << c.player;
    }
    g_pair_start_flags[0] = g_pair_start_flags[1] = 0;
    g_pad_pressed = 0;
}

TEST(SceneTests, TheSceneIsAutoplayInTheDemoTimelineAttractScenesAndTheEndingOnly) {
    // Runs two ids past the last scene, so unknown ids must come out as not self-playing.
    for (u32 scene = 0; scene < scene_id_count + 2; ++scene) {
        for (u32 state = 0; state < 20; ++state) {
            g_scene = scene;
            g_scene_state = state;
            // The state matters only in stage play, where 8 alone qualifies; the other four scenes
            // qualify in every state.
            const bool self = scene == scene_demo_play || scene == scene_timeline || scene == scene_attract ||
                              scene == scene_attract_2 || (scene == scene_stage_play && state == 8);
            EXPECT_EQ(scene_is_autoplay(), self ? 1u : 0u) << scene << " " << state;
        }
    }
    g_scene_state = 0;
}

// ---- Abort keys ------------------------------------------------------------------------------

void keys(u32 player, u8 modifiers, u8 code) {
    // Clears every player's record first, so a key left by a row for the other player cannot
    // trigger the abort.
    for (key_record& r : g_key_records) r = key_record{};
    g_key_records[player].modifiers = modifiers;
    g_key_records[player].pressed = code;
    // A code of 0 also drops the flag, which makes keys(player, 0, 0) a release.
    g_key_records[player].pressed_flag = code ? 1 : 0;
}

TEST(AbortKeys, AltF2AbortsOnceInEveryScenePlayingItselfToo) {
    struct Case {
        u32 scene;
        u32 player;
        u8 modifiers;
        u8 code;
        bool aborts;
    };
    // Either Alt works for either player, and an extra Shift does no harm; Ctrl with Shift does
    // not replace Alt.
    const Case cases[] = {
        { scene_stage_play, 0, key_mod_left_alt, abort_key_code, true },
        { scene_stage_play, 1, key_mod_right_alt, abort_key_code, true },
        { scene_demo_play, 0, key_mod_left_alt, abort_key_code, true },   // where key_get_pressed reads 0
        { scene_timeline, 1, key_mod_right_alt | key_mod_left_shift, abort_key_code, true },
        { scene_title, 0, key_mod_left_alt, abort_key_code, true },
        { scene_attract, 0, key_mod_left_alt, abort_key_code, true },
        { scene_attract_2, 1, key_mod_right_alt, abort_key_code, true },
        { scene_stage_play, 0, 0, abort_key_code, false },                 // F2 alone
        { scene_demo_play, 0, key_mod_left_ctrl | key_mod_left_shift, abort_key_code, false },
        { scene_stage_play, 0, key_mod_left_alt, 60, false },              // Alt+F3
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_abort_allowed = 1;
        // A latch of 1 means armed. The first poll with the keys held raises the request and uses
        // the latch up, so the next two polls raise nothing although the keys are still down.
        g_abort_latch = 1;
        g_abort_request = 0;
        keys(c.player, c.modifiers, c.code);
        EXPECT_EQ(abort_keys_held(c.player), c.aborts ? 1u : 0u) << c.scene;
        for (int frame = 0; frame < 3; ++frame) {
            scene_poll_abort_keys();
            EXPECT_EQ(g_abort_request, c.aborts && frame == 0 ? 1u : 0u) << c.scene << " frame " << frame;
            g_abort_request = 0;   // served by the game update
        }
        keys(c.player, 0, 0);
        // The release has to be seen by a poll, because it is the poll that arms the latch again.
        scene_poll_abort_keys();
        EXPECT_EQ(g_abort_latch, 1u) << "released";
        keys(c.player, c.modifiers, c.code);
        scene_poll_abort_keys();
        EXPECT_EQ(g_abort_request, c.aborts ? 1u : 0u) << "again after the release, " << c.scene;
    }
}

// A pending abort asks for the full reset; the title goes on to the attract scene, every other
// scene (the demo and the attract scenes too) to the title's menu.
TEST(AbortKeys, TheAbortLeavesTheTitleForTheAttractSceneAndEveryOtherSceneForTheTitlesMenu) {
    struct Case {
        u32 scene;
        s32 next;
        u32 title_skip;
    };
    const Case cases[] = {
        { scene_title, scene_attract, 0 },        { scene_demo_play, scene_title, 1 },
        { scene_attract, scene_title, 1 },        { scene_attract_2, scene_title, 1 },
        { scene_stage_play, scene_title, 1 },     { scene_mode_select, scene_title, 1 },
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_abort_request = 1;
        g_scene_request = -1;
        g_title_skip = 0;
        g_mode_select_reset = 0;
        g_full_reset_request = 0;
        scene_apply_abort();
        EXPECT_EQ(g_abort_request, 0u) << c.scene;
        EXPECT_EQ(g_full_reset_request, 1u) << c.scene;
        EXPECT_EQ(g_scene_request, c.next) << c.scene;
        EXPECT_EQ(g_title_skip, c.title_skip) << c.scene;
        // The mode select reset goes with the jump to the title's menu, so it shares the expected
        // value: 0 when leaving the title, 1 from the other scenes.
        EXPECT_EQ(g_mode_select_reset, c.title_skip) << c.scene;
        scene_apply_abort();
        EXPECT_EQ(g_scene_request, c.next) << "nothing pending: nothing changes, " << c.scene;
    }
    g_scene_request = -1;
    g_title_skip = 0;
    g_mode_select_reset = 0;
    g_full_reset_request = 0;
}

TEST(AbortKeys, NotAllowedNothingHappensButTheLatchIsSet) {
    g_scene = scene_demo_play;
    g_abort_allowed = 0;
    g_abort_latch = 0;
    g_abort_request = 0;
    keys(0, key_mod_left_alt, abort_key_code);
    scene_poll_abort_keys();
    EXPECT_EQ(g_abort_request, 0u);
    EXPECT_EQ(g_abort_latch, 1u);
    g_abort_allowed = 1;
    // The keys have stayed down since the first poll. No release armed the latch; the poll made
    // while aborts were not allowed did.
    scene_poll_abort_keys();
    EXPECT_EQ(g_abort_request, 1u) << "the latch set while not allowed lets the next press act";
    g_abort_request = 0;
    keys(0, 0, 0);
}

// A start press skips the title, demo and attract scenes to the title's menu from their fourth
// frame on; other scenes, and the first three frames, ignore it and keep their start player.
TEST(StartSkip, ThePressActsInTheScenesItSkipsFromTheirFourthFrame) {
    struct Case {
        u32 scene;
        u32 timer;
        u32 pad;
        bool skips;
        s16 start_player;   // after the frame; 7 when it was left alone
    };
    // The timer starts at 0, so 3 is the fourth frame and 2 the last one that ignores the press.
    const Case cases[] = {
        { scene_title, 3, 0x8, true, 0 },          // the title stays: its own step acts on the word
        { scene_demo_play, 3, 0x80000, true, 1 },
        { scene_timeline, 10, 0x80008, true, 0 },  // both: player 0's
        { scene_attract, 3, 0x8, true, 0 },
        { scene_attract_2, 3, 0x8, true, 0 },
        { scene_demo_play, 2, 0x8, false, 7 },     // the first three frames ignore it
        { scene_stage_play, 50, 0x8, false, 7 },   // not a scene it skips
        { scene_mode_select, 50, 0x80000, false, 7 },
        { scene_demo_play, 50, 0x4, false, 7 },    // not a start bit
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_scene_timer = c.timer;
        g_pad_pressed = c.pad;
        g_title_skip = 0;
        g_scene_request = -1;
        // 7 is no player number, so it shows whether the field was written.
        g_start_player = 7;
        scene_poll_start_skip();
        EXPECT_EQ(g_title_skip, c.skips ? 1u : 0u) << c.scene << " " << c.timer;
        // On the title only the skip word is set and no scene is requested; the other skipped
        // scenes need both.
        const s32 request = c.skips && c.scene != scene_title ? s32(scene_title) : -1;
        EXPECT_EQ(g_scene_request, request) << c.scene;
        EXPECT_EQ(g_start_player, c.start_player) << c.scene;
    }
    g_pad_pressed = 0;
    g_scene_request = -1;
    g_title_skip = 0;
}

} // namespace
