// What every mini game does at the ends of its play, and the small round operations that the
// stage's goal controllers and the courses share.
#include <cstddef>
#include <cstring>

#include "actor_record.h"
#include "camera_commands.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "event_script.h"
#include "typing_grade.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_score.h"
#include "word_target.h"
#include "wq_kernel.h"

s32 g_round_outcome = -1;

namespace {

constexpr u32 cleared_flags[] = { 0xF0, 0xF1, 0xF2, 0xF4, 0xF6 };
constexpr s16 top_level = 15;

// The copy that two players' results are read from: rebuilt by every call.
player_record summed_record;

} // namespace

void stage_round_flags_clear() {
    for (u32 f : cleared_flags) g_event_flags[f] = 0;
}

void stage_reset_player_records() {
    for (u32 p = 0; p < 2; ++p) {
        player_stage_stats_reset(p);
        typing_player_init(p);
        player_record& r = g_players[p];
        r.lives = 1;
        r.lives_shown = 1;
        r.hits_taken = 0;
        r.stray_shot = 0;
        r.shots = 0;
        r.prop_shots = 0;
        r.keys = 0;
        r.correct_keys = 0;
        r.score = 0;
        constexpr size_t from = offsetof(player_record, typing_time), to = offsetof(player_record, stage_results);
        std::memset(reinterpret_cast<u8*>(&r) + from, 0, to - from);
    }
}

void stage_level_from_ratio(u32 total, u32 done) {
    // A total of 0 leaves the level where it is rather than dividing by it.
    if (total == 0) return;
    const s32 level = s32(f64(done) / f64(total) * 17.0 + 0.5);
    g_typing_level = s16(level > top_level ? top_level : level < 0 ? 0 : level);
}

player_record* minigame_result_record() {
    if (g_active_player == 0 || g_active_player == 1) return &g_players[g_active_player];
    const player_record& a = g_players[0];
    const player_record& b = g_players[1];
    summed_record = a;
    summed_record.hits_taken += b.hits_taken;
    for (u32 k = 0; k < 7 && k < score_kind_count; ++k) summed_record.awards[k] = u16(a.awards[k] + b.awards[k]);
    summed_record.prop_shots = u16(a.prop_shots + b.prop_shots);
    summed_record.progress += b.progress;
    return &summed_record;
}

void minigame_round_end(actor* controller) {
    minigame_controller& c = g_minigame_controller;
    sound_play_cue(sound_cue_stop_music);
    camera_select_mode(1, 3);
    g_camera_slots[0].command = camera_command_idle;
    g_camera_busy = 0;
    g_camera_cmd_state = camera_cmd_state_next_now;
    g_camera_override = 1;
    g_camera_move_left = camera_move_none;   // as at the end of a camera move
    g_script_yield = 0;
    c.play_frames = controller ? controller->timer : 0;
    wqTrace("round over: stage %u area %u after %d frames of play\n", u32(g_stage), u32(g_area), c.play_frames);
    c.round_copies[0] = s32(g_round_counters[0]);
    c.round_copies[1] = s32(g_round_counters[1]);
    c.end_timer = 0;
    grade_speed_add_stage(0);
    grade_speed_add_stage(1);
    // The area's ending sequence runs from the continuation; one that does not resolve leaves
    // the script where it waits, with the trace the set-up gave.
    if (c.has_continuation) {
        g_script_section = c.continuation_section;
        g_script_ptr = c.continuation;
    }
}
