#include "demo_play.h"

#include "credits.h"
#include "event_script.h"
#include "event_tables.h"
#include "frame_present.h"
#include "game_state.h"
#include "game_update.h"
#include "minigame_services.h"
#include "sound_cues.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_matcher.h"

// Our stages have no scripts for the demo's other two stages yet, so every row plays a stretch
// of stage 0's corridor written for it (stage_00_demo.h): row 1 the yard in kana, row 2 the
// gate, whose script waits for flag 19 as a story stage's would and which the demo steps over.
const demo_row demo_play_table[demo_row_count + 1] = {
    { 0, 4, 1536, 0, 0x10000001 },
    { 0, 5, 1536, 0, 0x10000000 },
    { 0, 6, 1536, 0, 0x10000010 },
    { demo_row_end, 0, 0, 0, 0 },
};

s32 g_demo_row = 0;
u32 g_demo_running = 0;
s32 g_demo_time_left = 0;
task_header* g_demo_root = nullptr;

namespace {

void demo_setup() {
    sound_stop_all();
    if (g_demo_row < 0 || u32(g_demo_row) > demo_row_count || demo_play_table[g_demo_row].stage == demo_row_end)
        g_demo_row = 0;
    const demo_row& row = demo_play_table[g_demo_row];
    g_game_mode = 0;
    g_stage = row.stage;
    res_load_stage_events();
    g_area = row.area;
    g_demo_time_left = row.frames;
    g_demo_running = 1;
    // The demo seeds the generator once, at its first area start, and deals its words from a
    // deck of its own, so each visit draws and shows the same.
    g_demo_area_seeded = 0;
    minigame_word_deck_demo_deal();

    game_set_stage_counters();
    g_play_time = 1;
    g_play_timer_on = 0;
    prop_once_flags_reset();
    game_start_stage(&g_demo_root, 1);
    credit_hud_reset();

    typing_set_input_mode(g_demo_row % 2 == 0 ? 'A' : 'K');
    g_scene_state = 1;
    g_scene_timer = 0;
}

void demo_frame() {
    game_run_stage_frame(g_demo_root);
    ++g_scene_timer;
    if (g_scene_timer == demo_music_frame) {
        const demo_row& row = demo_row_current();
        bgm_stop_and_play_cue(u32(s32(row.music_value)), ~0u, row.music_cue, 0);
    }
    // A scene change asked for during the frame (the abort, the start skip) wins.
    if (g_scene == scene_demo_play && g_scene_request < 0 && !g_demo_running) {
        ++g_demo_row;
        frame_skip_flip();
        scene_goto_next();
    }
}

} // namespace

const demo_row& demo_row_current() {
    if (g_demo_row < 0 || u32(g_demo_row) >= demo_row_count) return demo_play_table[0];
    return demo_play_table[g_demo_row];
}

void scene_demo_play_step() {
    switch (g_scene_state) {
    case 0: demo_setup(); break;
    case 1: demo_frame(); break;
    default: break;
    }
}

void demo_timer_update(task_header*) {
    --g_demo_time_left;
    if (g_demo_time_left < demo_stop_below) g_demo_running = 0;
}

void stage_demo_timer_start() { task_create(demo_timer_update, sizeof(task_header)); }
