#include "stage_select.h"

#include "actor_services.h"
#include "camera_commands.h"
#include "camera_paths.h"
#include "event_script.h"
#include "event_tables.h"
#include "free_camera.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "motion_bank.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "stage_play.h"
#include "stage_services.h"
#include "typing_records.h"
#include "user_data.h"
#include "wq_kernel.h"

static_assert(user_data_stage4_plays_arcade >= user_data_minigame3_levels + 2 &&
                  user_data_stage4_plays_story + 1 <= user_data_sound_output,
              "the stage-4 play counters lie in the user data's free bytes before the sound option");

namespace {

constexpr u32 stage_flags_start_clear = 0x30;
constexpr u32 stage_flag_players_join = 0x2;
constexpr s16 fresh_run_level = 7;
constexpr u32 mode7_model_group = 249;
constexpr u8 play_count_max = 255;
constexpr u8 arcade_award_plays = 100;
constexpr u8 story_award_plays = 150;
constexpr u32 both_award_plays = 50;
constexpr s32 password_arcade = 23;
constexpr s32 password_story = 24;
constexpr s32 password_both = 22;
constexpr u32 run_story_stage_count = 6;

u8 count_play(u32 offset) {
    u8& n = g_user_data[offset];
    if (n < play_count_max) ++n;
    return n;
}

// A stage started part-way through: the area g_next_area names, when the chosen stage is
// g_next_stage and holds that area (an area the stage's file does not hold is not taken). A
// clear and the mode select leave none, so a stage chosen from the ring starts at its first.
void take_resume_area() {
    if (g_stage != g_next_stage || g_next_area == 0) return;
    if (!event_script_address(g_stage, g_next_area, g_script_section)) {
        wqTrace("stage %u has no area %u to resume at: it starts at area %u\n", g_stage, u32(g_next_area), u32(g_area));
        g_next_area = 0;
        return;
    }
    g_area = g_next_area;
    g_next_area = 0;
}

} // namespace

void stage_start_chosen() {
    frame_request_skip_flip();
    g_camera_busy = 0;
    g_camera_cmd_state = camera_cmd_state_next_now;
    g_focus_clear = 1;
    g_stage_flags = (g_stage_flags & ~stage_flags_start_clear) | stage_flag_players_join;
    if (!select_any_played() && g_stage != 0) g_typing_level = fresh_run_level;
    take_resume_area();
    // The extras and the ending read which story stage the run has reached.
    if (g_stage < run_story_stage_count) g_run_stage_count = g_stage + 1;
    if (g_stage < stage_id_count) g_stage_bonus_count[g_stage] = 0;
    for (player_record& p : g_players) p.shots = p.prop_shots = 0;
    sound_select_stage_bank();
    path_request_stage_paths();
    motion_queue_mode_sets();
    res_wait_all();
    prop_once_flags_reset();
    res_load_stage_collision();
    if (g_scene == scene_stage_play && g_game_mode == 7) res_request_model_group(mode7_model_group);
    g_shot_allowed = 0;
    input_reset_aim_points();
}

// The passwords show one at a time: the count's own award is not hidden behind the one for
// both counts, which a run past 50 plays would otherwise give at every start.
void stage_count_stage4_play() {
    bool awarded = false;
    if (g_game_mode == 0) {
        awarded = count_play(user_data_stage4_plays_arcade) == arcade_award_plays;
        if (awarded) password_award(password_arcade);
    } else if (g_game_mode == 1 || g_game_mode == 7 || g_game_mode == 11) {
        awarded = count_play(user_data_stage4_plays_story) == story_award_plays;
        if (awarded) password_award(password_story);
    }
    const u32 both = u32(g_user_data[user_data_stage4_plays_arcade]) + g_user_data[user_data_stage4_plays_story];
    if (!awarded && both >= both_award_plays) password_award(password_both);
}
