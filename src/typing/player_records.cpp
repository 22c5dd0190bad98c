// Player records and player tasks. A task finds its record through the player index in its
// work area, checked before any table is indexed; states and typist types outside their
// tables do nothing.
#include "player_records.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "actor_record.h"
#include "credits.h"
#include "framework_services.h"
#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "player_clone.h"
#include "stage_play.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_score.h"
#include "typing_services.h"
#include "word_source.h"
#include "word_timeout.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// 255 is also what player_input_device_index answers for a player out of range, so a fresh record
// reads as one with no device set.
player_record make_record(s16 index) {
    player_record r{};
    r.index = index;
    r.device_index = 255;
    return r;
}

} // namespace

// The index in each record must match its place here, because the state functions go from record
// to player number through it. player_tasks_create writes it again.
player_record g_players[2] = { make_record(0), make_record(1) };
u32 g_invulnerable_timer[2] = {};
s32 g_screen_shake = 0;
s32 g_screen_shake_offset = 0;
u32 g_two_player_stage = 0;
u32 g_player_damaged = 0;
u32 g_tally_lesson = 0;
s16 g_lesson_result = 0;
actor* g_avatar_table[2] = {};

namespace {

constexpr u32 wait_view_picture = 2785;
constexpr u32 pad_start[2] = { 0x8, 0x80000 };
constexpr u32 pad_escape[2] = { 0x2, 0x20000 };
constexpr u32 shot_cue[2] = { 0x3416A9, 0x3316A9 };
constexpr u32 stop_effects_cue = 0x80000001;
// Paired by position with the block list below. Area 11 is entry 2, so it uses block 5, whose
// record starts at 0x874 + 5 * 10 in the user data; a join is allowed when the first byte there is
// 1.
constexpr u32 mode_10_join_areas[5] = { 1, 9, 11, 13, 17 };
constexpr u32 mode_10_join_blocks[5] = { 0, 4, 5, 6, 8 };
constexpr u32 user_data_option_records = 0x874;   // nine 10-byte records
constexpr u32 user_data_option_record_size = 10;

bool valid(s32 player) { return player == 0 || player == 1; }

// A null task gives 2, one past the last player, so player_of_task turns it into a null record and
// its callers return early.
u32 player_index_of(task_header* task) { return task ? task_work<player_task_work>(task)->player : 2; }

u32 progress_flags() {
    // Copied byte by byte, so the flags may lie at any offset in the user data without an
    // alignment problem.
    u32 v = 0;
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}

// Stops at 65535 instead of wrapping to 0, which would make a long run look like a fresh one.
void add_saturating(u16& counter) {
    if (counter != 0xFFFF) ++counter;
}

bool mode_in(std::initializer_list<u32> modes) {
    for (u32 m : modes)
        if (g_game_mode == m) return true;
    return false;
}

// Two things depend on this: player_random_seed uses a fixed seed here, and player_play_update
// keeps offering a join while the typist plays. Stage play counts only in scene state 8.
bool scene_plays_itself() {
    return g_scene == scene_demo_play || g_scene == scene_timeline || g_scene == scene_attract ||
           g_scene == scene_attract_2 || (g_scene == scene_stage_play && g_scene_state == 8);
}

void run_update(task_header* task) {
    if (task && task->update) task->update(task);
}

// Hook setters and the avatar entry of the typist types.
void hook_avatar_update(task_header* task) {
    if (player_record* r = player_of_task(task)) r->state_hook = player_avatar_update;
}
void hook_hit_display(task_header* task) {
    if (player_record* r = player_of_task(task)) r->state_hook = player_hit_display_start;
}
void avatar_entry(task_header* task) {
    if (player_record* r = player_of_task(task)) r->avatar_hook = player_avatar_follow_eye;
}

// ---------------------------------------------------------------------------------------
// State functions

void state_join_new(task_header* task) {
    // side_update sets the two-player mark and never clears it, so a new game has to clear it
    // before joining.
    g_two_player_stage = 0;
    g_tally_lesson = 0;
    player_join(typist_new_game, task);
}

void state_join_continue(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    player_hit_display_clear(task);
    if (g_game_mode == 1 || g_game_mode == 11) r->continue_used = 1;
    // A continue makes the game one level easier, but the level never drops below 0.
    if (g_typing_level > 0) --g_typing_level;
    typing_player_reset(u32(r->index));
    player_join(typist_continue, task);
}

void state_rejoin(task_header* task) { player_join(typist_next_stage, task); }

void state_join_running(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    r->shots = 0;
    r->prop_shots = 0;
    player_join(typist_join_running, task);
}

// Takes a snapshot of both players' credits and restarts the countdown. player_continue_run
// compares against the snapshot each frame, so a credit added by either player gives the full time
// again.
void continue_store_credits(player_record& r) {
    for (u32 p = 0; p < 2; ++p) {
        r.credits_seen[p] = credit_count(p);
        r.credits_extra[p] = 0;
    }
    r.continue_countdown = continue_countdown_start;
}

void state_continue_start(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    continue_store_credits(*r);
    // The update is installed before the first run, since that run may itself change the state and
    // its choice must stand. The countdown therefore already moves in the frame of entry.
    task->update = player_continue_run;
    player_continue_run(task);
}

void game_over_run(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    const u32 p = u32(r->index);
    // In the game-over scene the timer stands still and only the hook runs, so the player stays in
    // this state until something else moves it on.
    if (g_scene == scene_game_over) {
        if (r->state_hook) r->state_hook(task);
        return;
    }
    // The label shows on entry and then while the timer is still above 0 after the decrement,
    // which makes game_over_frames frames in all. The frame that reaches 0 draws nothing and
    // changes the state.
    if (r->game_over_timer > 0) --r->game_over_timer;
    if (r->game_over_timer > 0) player_game_over_draw_label(p);
    else player_set_state(player_state_not_playing, 1, task);
}

// Runs for a single frame: it draws the first label, sets up the avatar and the timer, then hands
// the task to game_over_run.
void state_game_over(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    const u32 p = u32(r->index);
    if (g_scene != scene_game_over) player_game_over_draw_label(p);
    r->state_hook = player_avatar_game_over;
    if (g_scene == scene_game_over) player_avatar_game_over_pose(p);
    player_avatar_place_game_over(task);
    player_avatar_game_over_face(task);
    r->game_over_timer = game_over_frames;
    task->update = game_over_run;
}

void state_nothing(task_header*) {}

// A player who is not playing: the demo typist in demo play, elsewhere a join attempt a frame.
void player_join_attempt(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    player_try_join(task, g_scene == scene_stage_play ? player_state_join_running : player_state_join_new);
    // The state is read again because player_try_join may just have changed it; a player who
    // joined in this frame gets no credit event.
    if (r->state == player_state_not_playing && (g_stage_flags & 0x2) && g_scene == scene_stage_play) {
        credit_player_event(u32(r->index));
    }
}

void state_not_playing(task_header* task) {
    if (g_scene == scene_demo_play) player_join(typist_demo, task);
    else player_join_attempt(task);
}

void state_wait_view(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    // player_try_join left the wanted state in next_state. Once stage flag bit 0 is set, that
    // state is applied and run in the same frame, so no frame is lost between waiting and joining.
    if (g_stage_flags & 0x1) {
        player_set_state(r->next_state, 1, task);
        run_update(task);
        return;
    }
    // Bit 5 of the frame count makes the picture blink: 32 frames on, 32 frames off.
    if ((g_frame_count & 32) == 0) {
        sprite_draw(wait_view_picture, r->index == 0 ? 50.0f : 430.0f, 432.0f, 1.0f, 1.0f, 1.0f, 0, 0);
    }
}

void state_inert(task_header* task) { player_join(typist_inert, task); }

// The side task: the screen shake and who acts.
void side_update(task_header*) {
    player_screen_shake_step();
    if (g_player_count <= 0) {
        // The active player is -1 for nobody, 0 or 1 for a single player and 2 for both.
        // player_hit_by_point passes the single-player values on to player_take_hit, which refuses
        // -1.
        g_active_player = -1;
    } else if (g_player_count == 1) {
        const s16 s = g_players[0].state;
        // With one player counted, only player 0's state is examined; if it is neither playing nor
        // finished, the one acting is taken to be player 1.
        g_active_player = s == player_state_playing || s == player_state_finished ? 0 : 1;
    } else {
        g_active_player = 2;
        g_two_player_stage = 1;
    }
}

void control_update(task_header*) { camera_update_stage_view(); }

// Unless a view of kind 2 is on or coming, a hit never takes the last life.
void life_floor(player_record& r) {
    if (g_view_kind == 2 || g_view_kind_pending == 2) return;
    // A player on 1 life who is hit drops to 0 and is put back to 1 here. Callers must take the
    // life first and call this afterwards.
    if (r.lives <= 0) r.lives = 1;
}

// Also the range check for the hit functions, which index the records and timers only after it
// passes. Outside stage play the player's state does not matter.
bool can_be_hit(s32 player) {
    if (!valid(player)) return false;
    if (g_scene != scene_stage_play) return true;
    const s16 s = g_players[player].state;
    return s == player_state_join_continue || s == player_state_continue || s == player_state_playing;
}

} // namespace

// Rows are indexed by state number, so their order must follow the state constants. A null
// function is no handler: player_set_state with apply set would store null as the task's update.
// player_join avoids this by passing 0 and taking the update from the typist row.
const player_state_row player_state_table[player_state_count] = {
    { state_join_new, 0, { 0, 0 }, 1 },
    { state_join_continue, 0, { 0, 0 }, 1 },
    { state_rejoin, 0, { 0, 0 }, 1 },
    { state_join_running, 0, { 0, 0 }, 1 },
    { state_continue_start, 1, { 1, 0 }, 0 },
    { nullptr, 0, { 0, 1 }, 0 },
    { state_game_over, 0, { 0, 0 }, 0 },
    { state_nothing, 0, { 0, 0 }, 1 },
    { state_nothing, 0, { 0, 1 }, 1 },
    { state_not_playing, 1, { 1, 0 }, 1 },
    { state_wait_view, 0, { 0, 0 }, 1 },
    { player_shot_step, 0, { 0, 1 }, 1 },
    { state_inert, 0, { 0, 0 }, 1 },
    { nullptr, 0, { 0, 0 }, 1 },
};

// Rows are indexed by typist type. Two rows run player_play_update while their state is not
// playing; because of that state, player_join_attempt can still bring in a real player during
// play. The last row has no hook setter and no update, which player_join must allow for.
const typist_type_row typist_type_table[typist_type_count] = {
    { 0x3D, player_state_playing, 90, hook_avatar_update, avatar_entry, player_play_update },
    { 0x19, player_state_playing, 180, hook_hit_display, avatar_entry, player_play_update },
    { 0x08, player_state_playing, 90, hook_avatar_update, avatar_entry, player_play_update },
    { 0x3D, player_state_playing, 180, hook_hit_display, avatar_entry, player_play_update },
    { 0x3C, player_state_not_playing, 90, hook_avatar_update, avatar_entry, player_play_update },
    { 0x3D, player_state_not_playing, 90, hook_avatar_update, avatar_entry, player_play_update },
    { 0x00, player_state_inert, 0, nullptr, avatar_entry, nullptr },
};

// ---------------------------------------------------------------------------------------
// Tasks

player_record* player_of_task(task_header* task) {
    const u32 p = player_index_of(task);
    return p < 2 ? &g_players[p] : nullptr;
}

void player_tasks_create() {
    for (u32 p = 0; p < 2; ++p) {
        player_record& r = g_players[p];
        r.index = s16(p);
        // The task starts in whatever state the record already holds, so a state set before this
        // call carries over. A state outside the table gives a task with no function.
        const task_update_fn fn =
            r.state >= 0 && r.state < s16(player_state_count) ? player_state_table[r.state].function : nullptr;
        task_header* task = task_create(fn, task_size_with<player_task_work>());
        // The state functions find their record through this index, so it must be in place before
        // the task first runs.
        if (task) task_work<player_task_work>(task)->player = p;
        r.task = task;
    }
}

void player_stage_start() {
    task_create(control_update, sizeof(task_header));
    player_avatars_create();
}

void player_side_task_create() { task_create(side_update, sizeof(task_header)); }

void game_root_players(task_header*) {
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
}

// Changes the record's state and, with apply set, the function the task runs from its next update
// on; it does not call that function itself. With apply 0 the caller must install the update.
// Unknown states change nothing.
void player_set_state(s32 state, u32 apply, task_header* task) {
    player_record* r = player_of_task(task);
    if (!r || state < 0 || state >= s32(player_state_count)) return;
    r->state = s16(state);
    if (apply) task->update = player_state_table[state].function;
}

u32 player_state_out_of_play(s32 state) {
    return state >= 0 && state < s32(player_state_count) ? player_state_table[state].out_of_play : 0;
}

u32 player_state_no_life_needed(s32 state) {
    return state >= 0 && state < s32(player_state_count) ? player_state_table[state].no_life_needed : 0;
}

void player_state4_override(u32 player) {
    if (player > 1) return;
    player_record& r = g_players[player];
    // Going back to state_continue_start takes a new credit snapshot and restarts the countdown. A
    // player in another state is left alone.
    if (r.state == player_state_continue && r.task) r.task->update = state_continue_start;
}

// ---------------------------------------------------------------------------------------
// Join

void player_join(u32 type, task_header* task) {
    player_record* r = player_of_task(task);
    if (!r || type >= typist_type_count) return;
    const typist_type_row& t = typist_type_table[type];
    const u32 p = u32(r->index);

    // Types without the flag keep the lives they have, except in the listed modes, where every
    // join starts from the full number.
    if (mode_in({ 2, 3, 4, 8, 9, 10 }) || (t.flags & typist_sets_lives)) {
        r->lives = s16(g_start_lives);
        r->lives_shown = r->lives;
    }
    if (t.hook_setter) t.hook_setter(task);
    if (t.avatar_entry) t.avatar_entry(task);
    // The two counts fall at different times: g_player_count when the last life goes,
    // g_typist_count only when the continue countdown runs out. A returning player may therefore
    // need to be added to one and not the other, which separate flags allow.
    if (t.flags & typist_counts_player) ++g_player_count;
    if (t.flags & typist_counts_typist) ++g_typist_count;

    player_hit_display_clear(task);
    g_invulnerable_timer[p] = t.invulnerable_frames;
    r->aim_x = r->aim_y = 0;
    r->continue_countdown = 0;
    player_muzzle_flash_clear(p);

    // A continue costs points but keeps the stage statistics, the word history and the items. The
    // other types start the stage figures afresh.
    if (type == typist_continue) {
        score_add(p, -continue_price_points, 0);
    } else {
        player_stage_stats_reset(p);
        word_history_reset();
        clone_ai_state_reset();
        // A new game clears both marks first and then sets this player's own below, so a partner
        // from an earlier game does not stay marked.
        if (type == typist_new_game) g_players[0].active = g_players[1].active = 0;
        if (type == typist_new_game || type == typist_join_running) {
            r->active = 1;
            if (g_game_mode == 11) g_players[0].active = g_players[1].active = 1;
            r->word_difficulty = 0;
            r->weight_plain = 0;
            r->run_awards = 0;
            // The clearing below covers a span of the record by field position: a field placed
            // between typing_time and flags is wiped on a fresh run, and one moved outside that
            // span is not.
            r->hits_taken = 0;
            // A fresh run: every figure from the typing time to the item stock starts at 0.
            std::memset(&r->typing_time, 0,
                        offsetof(player_record, flags) - offsetof(player_record, typing_time));
            typing_player_init(p);
            // The starting items go in after the clearing, which would wipe them. With only 0x08
            // set, slots 0 and 1 hold 19; with 0x08 and 0x10, slots 1 and 2 do; with 0x08 and
            // 0x1000, slots 1 and 2 hold 19 and slot 0 holds 18.
            const u32 f = progress_flags();
            if (f & 0x08) {
                r->item_slots[1] = 19;
                if (f & (0x10 | 0x1000)) r->item_slots[2] = 19;
                else r->item_slots[0] = 19;
            }
            if (f & 0x1000) r->item_slots[0] = 18;
        }
    }

    // Done only when this join leaves a single typist. With a second one present, it would throw
    // away the locks and words the first is working on.
    if (g_typist_count == 1) {
        target_clear_player_locks();
        word_source_refresh_stage();
        clone_clear_buffers();
    }
    // Apply is 0 because the update comes from the typist row, not from the state table. The new
    // update then runs at once, so the player acts in the frame of joining.
    player_set_state(t.state, 0, task);
    task->update = t.update;
    run_update(task);
}

// Returns 1 when the player joined or is now waiting for the view, and 0 when nothing changed. The
// checks all come before credit_take, so a refused press costs no credit.
u32 player_try_join(task_header* task, s16 next) {
    player_record* r = player_of_task(task);
    if (!r) return 0;
    const u32 p = u32(r->index);
    // These mode limits hold only for a player entering a running stage; one in the continue state
    // skips them.
    if (g_scene == scene_stage_play && r->state == player_state_not_playing) {
        if (mode_in({ 1, 2, 3, 4, 5, 6, 8, 11, 12 })) return 0;
        if (g_game_mode == 10) {
            bool allowed = false;
            for (u32 i = 0; i < 5; ++i) {
                if (g_area != mode_10_join_areas[i]) continue;
                const u32 at = user_data_option_records + mode_10_join_blocks[i] * user_data_option_record_size;
                allowed = g_user_data[at] == 1;
            }
            // The odd areas from 19 to 27 ignore the user data and ask for two keyboards instead.
            if (g_area >= 19 && g_area <= 27 && (g_area & 1)) allowed = key_count_keyboards() >= 2;
            if (!allowed) return 0;
        }
    }
    if (!(g_pad_pressed & pad_start[p]) || g_scene == scene_game_over || !(g_stage_flags & 0x2)) return 0;
    if (!credit_take(p, r->state == player_state_continue ? 1 : 0)) return 0;
    // Setting stage flag bit 0 along with the scene change makes the test below apply the new
    // state at once instead of waiting for a view.
    if (g_scene != scene_stage_play) {
        scene_goto(scene_stage_play);
        g_stage_flags |= 0x1;
        frame_request_skip_flip();
    }
    if (g_stage_flags & 0x1) {
        player_set_state(next, 1, task);
    } else {
        r->next_state = next;
        player_set_state(player_state_wait_view, 1, task);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Playing

void player_shot_step(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    const u32 p = u32(r->index);
    input_get_device_kind(p);
    const input_aim_record& aim = g_input_aims[p];
    r->aim_x = f32(aim.x);
    r->aim_y = f32(aim.y);
    r->shot_request = 0;
    // A shot needs both aim fields to be nonzero and shooting to be allowed. When shooting is not
    // allowed, the start button asks to skip the event instead, if that is permitted.
    if (aim.mark != 0 && aim.signal != 0 && g_shot_allowed) {
        r->shot_request = 1;
        // Shots fired while g_event_value is set still fire, flash and sound, but are not counted.
        if (!g_event_value) add_saturating(r->shots);
        collide_set_shot_ray(p, r->aim_x, r->aim_y);
        player_muzzle_flash_start(task);
        sound_play_cue((g_stage_mode_flags & 0x20) ? stop_effects_cue : shot_cue[p]);
    } else if (!g_shot_allowed && g_event_skip_allowed && (g_pad_pressed & pad_start[p])) {
        g_skip_request = 1;
    }
}

// One frame of a typist: hooks, shot, flash, then either the loss of the last life or the lives
// display, and last the hit display. The state change on losing the last life takes effect at the
// next update, so the rest of this frame still runs.
void player_play_update(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    const u32 p = u32(r->index);
    g_current_actor = r->avatar;
    if (r->avatar_hook) r->avatar_hook(task);
    player_avatar_hook_call(task);
    if (g_scene == scene_demo_play) {
        // Put back to 1 every frame, so the demo typist never runs out of lives.
        r->lives = 1;
        input_demo_autotype(p);
    }
    // A negative count becomes 0 so that the test for exactly 0 below catches it. A player without
    // lives does not shoot.
    if (r->lives <= 0) r->lives = 0;
    else player_shot_step(task);
    if (!(g_game_mode == 3 && g_event_flags[0xF2])) player_muzzle_flash_draw(task);

    if (g_scene != scene_demo_play && g_scene != scene_timeline && r->lives == 0) {
        player_record& other = g_players[p ^ 1];
        // Mode 11 ties the two together: when one is out, the other's lives go to 0 too, and that
        // player's own update then handles the loss.
        if (g_game_mode == 11 && other.lives != 0) other.lives = 0;
        // These modes have no continue: the lesson result becomes 1, except that a result of 2 in
        // area 17 is kept.
        if (mode_in({ 3, 8, 9, 10 })) {
            if (!(g_lesson_result == 2 && g_area == 17)) g_lesson_result = 1;
        } else {
            if (g_player_count > 0) --g_player_count;
            player_set_state(player_state_continue, 1, task);
        }
    } else if (r->lives > 0) {
        player_lives_draw(task);
        // Stored after drawing, so while player_lives_draw runs this still holds the count of the
        // previous frame.
        r->lives_shown = r->lives;
    }
    player_hit_display_run(task);
    if (scene_plays_itself()) player_join_attempt(task);
    if (g_stage == 6 && g_message_panel_open && g_message_panel_done) {
        g_message_panel_open = 0;
        g_scene_state = 5;
    }
}

void player_continue_run(task_header* task) {
    player_record* r = player_of_task(task);
    if (!r) return;
    const u32 p = u32(r->index);
    for (u32 q = 0; q < 2; ++q) {
        if (r->credits_seen[q] != credit_count(q) || r->credits_extra[q] != 0) {
            continue_store_credits(*r);
            break;
        }
    }
    // When no game can be started there is nothing to wait for: 1 lets the next step end the
    // countdown, unless the stage's continue screen is holding it.
    if (!credit_can_start()) r->continue_countdown = 1;
    bool expired = false;
    const bool stage_continue_screen = g_scene == scene_stage_play && g_scene_state == 4;
    if (!stage_continue_screen) {
        // Escape jumps to the start of the digit shown; 9 and 8 always show in full.
        if ((g_pad_pressed & pad_escape[p]) && r->continue_countdown < 32768) {
            // Clearing the low 12 bits drops what is left of the digit: 20000 shows 4 and becomes
            // 16384 + 1, the very end of that digit, before the normal step is taken.
            r->continue_countdown = (r->continue_countdown & ~0xFFF) + 1;
        }
        r->continue_countdown -= continue_countdown_step;
        expired = r->continue_countdown <= 0;
    }
    // Tried before the expiry is acted on, so a start press in the very last frame still continues
    // the game.
    if (player_try_join(task, player_state_join_continue)) {
        if (g_game_mode == 11) {
            player_record& other = g_players[p ^ 1];
            if (other.task) player_set_state(player_state_join_continue, 1, other.task);
        }
        return;
    }
    if (expired) {
        if (g_typist_count > 0) --g_typist_count;
        player_set_state(player_state_game_over, 1, task);
        r->continue_countdown = 0;
        player_stats_accumulate(r);
        r->active = 2;
        // The stage number is checked first because the results are kept for story stages only,
        // and a higher number would index past them.
        if (g_stage < story_stage_count) r->stage_results[g_stage].result = 2;
        return;
    }
    if (g_scene == scene_stage_play && mode_in({ 0, 5, 6, 7, 9, 10, 12 }) && credit_can_start() && !stage_continue_screen) {
        player_continue_draw_label(p);
        // Each digit lasts 4096 units: 36864 gives 9 and 36863 gives 8.
        player_continue_draw_digit(p, r->continue_countdown / 4096);
    }
    credit_player_event(p);
}

// ---------------------------------------------------------------------------------------
// Hits and lives

void player_take_hit(s32 player, u32 show, s32 kind) {
    if (!can_be_hit(player) || g_invulnerable_timer[player] != 0 || g_scene == scene_demo_play) return;
    player_record& r = g_players[player];
    if (g_game_mode == 11) {
        // Lives are shared in mode 11, so one hit takes a life from both, and both become
        // invulnerable below.
        for (player_record& x : g_players) --x.lives;
    } else {
        --r.lives;
    }
    g_typing_level_delta -= 2;
    if (show) {
        r.hit_flag = 1;
        r.hit_kind = s16(kind);
    }
    ++r.hits_taken;
    g_wave_clean = 0;
    g_player_damaged = 1;
    const u32 word_class = g_current_actor ? g_current_actor->word_class : 0;
    // In input mode 'K' either of bits 4 and 5 of the word class counts; in other modes only bit 4
    // does.
    if (word_class & (g_typing_input_mode == 'K' ? 0x30u : 0x10u)) add_saturating(r.class_hits);
    const s32 lock = target_get_player_lock(u32(player));
    // A stray hit comes from something other than the target the player is locked on, or from no
    // known actor. Without a lock (-1) nothing is counted.
    if (lock != -1 && (!g_current_actor || g_current_actor->target_index != lock)) add_saturating(r.stray_hits);
    if (game_is_special_mode()) score_add(u32(player), -100, 0);
    if (g_game_mode == 11) g_invulnerable_timer[0] = g_invulnerable_timer[1] = invulnerable_after_hit;
    else g_invulnerable_timer[player] = invulnerable_after_hit;
    target_word_timer_set(2);
    life_floor(r);
}

// The bare form of a hit: no shared loss in mode 11, no hit statistics and no score change. Force
// gets past the invulnerable timer but not past can_be_hit, and frames of -1 leaves the timer as
// it is.
void player_take_hit_simple(s32 player, u32 show, s32 kind, u32 force, s32 frames) {
    if (!can_be_hit(player) || (g_invulnerable_timer[player] != 0 && !force)) return;
    player_record& r = g_players[player];
    g_typing_level_delta -= 2;
    --r.lives;
    if (show) {
        r.hit_flag = 1;
        r.hit_kind = s16(kind);
    }
    if (frames != -1) g_invulnerable_timer[player] = u32(frames);
    life_floor(r);
}

u32 player_hit_by_point(const f32* point, u32 show, s32 kind) {
    u32 inside = 0;
    if (point && point[2] != 0) {
        // Projects a view-space point whose forward direction is -z. With a focal scale of 400,
        // the point (100, 0, -200) lands at x = 200, on the right half, so with two players it
        // hits player 1.
        const f32 sx = point[0] * g_focal_scale / -point[2];
        const f32 sy = point[1] * g_focal_scale / -point[2];
        if (sx > -304 && sx < 304 && sy > -224 && sy < 224) {
            if (g_active_player == 2) player_take_hit(sx < 0 ? 0 : 1, show, kind);
            else player_take_hit(g_active_player, show, kind);
            // Reports that the point was in view, even when player_take_hit refused the hit.
            inside = 1;
        }
    }
    life_floor(g_players[0]);
    life_floor(g_players[1]);
    return inside;
}

u32 player_extra_life(u32 player) {
    if (player > 1) return 0;
    player_record& r = g_players[player];
    // At the maximum the award turns into points and the answer is 0, meaning no life was added.
    if (r.lives >= g_max_lives) {
        score_add(player, extra_life_points, 0);
        return 0;
    }
    if (g_game_mode != 11) {
        ++r.lives;
        return 1;
    }
    // One life for both players once, however many of them earn it in the same frame.
    if (g_player_countdown[player] != 0) return 0;
    g_player_countdown[0] = g_player_countdown[1] = 1;
    ++g_players[0].lives;
    ++g_players[1].lives;
    return 1;
}

// A fixed seed of 0 gives self-playing scenes the same random sequence on every run; otherwise the
// clock seeds it.
void player_random_seed() { wqRandomize(scene_plays_itself() ? 0 : wqGetTimeSec()); }

void player_screen_shake_step() {
    for (player_record& r : g_players) {
        if (r.hit_flag == 1) {
            // Clearing the flag makes one hit start one shake. A state hook that looks at the flag
            // has to run before this in the frame.
            r.hit_flag = 0;
            g_screen_shake = screen_shake_frames;
        }
    }
    if (g_screen_shake > 0) --g_screen_shake;
    if (g_screen_shake > 0) {
        const s32 n = g_screen_shake;
        // Each frame turns the angle by 6144/65536 of a circle, 33.75 degrees, while the swing
        // shrinks with the frames left. For 5, 4 and 3 frames left the offset is -4, -2 and 0
        // after truncation.
        const f64 angle = f64(f32(n * 6144) * 6.2831855f / 65536.0f);
        g_screen_shake_offset = s32(std::cos(angle) * n);
    } else {
        g_screen_shake_offset = 0;
    }
}

// ---------------------------------------------------------------------------------------
// Input devices

void player_set_input_device(u32 player, u8 index, u8 kind) {
    if (player > 1) return;
    g_players[player].device_index = index;
    g_players[player].device_kind = kind;
}
u8 player_input_device_index(u32 player) { return player < 2 ? g_players[player].device_index : 255; }
u8 player_input_device_kind(u32 player) { return player < 2 ? g_players[player].device_kind : 0; }

// The system reset's presentation of a record: the avatar hidden, no hit to show, and the hooks
// a new game's join installs, so that nothing stale runs before the first join.
void player_presentation_defaults(u32 player) {
    if (player > 1) return;
    player_record& r = g_players[player];
    // Only bit 0, which shows the avatar, is cleared; the other flags stay as they are.
    r.flags &= ~1u;
    r.hit_flag = 0;
    r.state_hook = player_avatar_update;
    r.avatar_hook = player_avatar_follow_eye;
}
