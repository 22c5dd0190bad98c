/*
 * Runs a duel in which two sides take turns shooting a growing chain of words in order and then
 * adding one more; the second side may be the computer. The controller's state selects one step
 * per frame, while the shot callback advances the chain and moves the controller to success,
 * failure or a full chain. Both sides of that exchange share one global record, whose shot timer
 * measures the time since the last shot. A failed side loses its life, which ends the play. The
 * hits, turn times and owner table outlive the play, because the result pages are built from them.
 */
#include "minigame9_game.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "game_state.h"
#include "game_update.h"
#include "glint_trail.h"
#include "glyph_ring.h"
#include "hud_display.h"
#include "minigame_hub.h"
#include "minigame_hub_rules.h"
#include "minigame_services.h"
#include "player_avatar.h"
#include "player_records.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "stage_tally.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "vs_first_turn.h"
#include "word_source.h"
#include "word_target.h"
#include "actor_registry.h"
#include "event_script.h"
#include "framework_services.h"
#include "duel_result_banner.h"
#include "panel_layout.h"
#include "resource_queue.h"
#include "result_glyphs.h"
#include "wq_kernel.h"
#include "wq_math.h"

minigame9_game g_minigame9 = {};

namespace {

constexpr char source_name[] = "kav_minigame05";
constexpr u32 cue_turn = 0x2730a9, cue_added = 0x2830a9, cue_banner_out = 0x2930a9, cue_wrong = 0x1430a9,
              cue_success = 0x3616a9;
constexpr u32 picture_turn[3] = { 0, 1, 747 };   // side 0, side 1, the computer
constexpr u32 picture_labels = 2411;
constexpr f32 banner_start[3] = { 740.0f, 450.0f, -21.0f };
constexpr f32 banner_hold_x = 320.0f;
constexpr s32 banner_hold_frames = 30;
constexpr s32 success_frames = 60;
constexpr s32 late_hit_frames = 300;
constexpr u32 computer_key_every = 12;

minigame9_game& g = g_minigame9;
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

// Traces a broken invariant as the game's source line and tells the caller to stop.
bool check(bool holds, int line) {
    if (!holds) wqAssertFailed(source_name, line);
    return holds;
}

bool is_word_zombie(const actor* a) { return a && target_is_word_actor(&a->task); }
bool slot_ok(const actor* a) { return a->target_index >= 0 && a->target_index < minigame9_slots; }
s32 owner_of(actor* a) { return minigame_target_owner_get(a); }

template <class F>
void for_each_zombie(F f) {
    for (actor* a : g_target_table)
        if (is_word_zombie(a)) f(a);
}

void words_switch(bool on) {
    for_each_zombie([on](actor* a) {
        if (on) a->word_class &= ~u32(word_class_word_off);
        else a->word_class |= word_class_word_off;
    });
}

// Side 0 uses 195 and side 1 uses 197 when the argument is nonzero, meaning the next shot adds a
// word; otherwise the picture one lower, 194 or 196, is used.
u32 banner_for(u32 chain_empty) { return (g.side == 0 ? 195 : 197) - (chain_empty ? 0 : 1); }

void banner_reset() {
    std::memcpy(g.banner_pos, banner_start, sizeof g.banner_pos);
    g.banner_phase = 0;
}

// Skips the slide-in: the banner jumps to its resting place and phase 2 holds it there for a
// counted time before it leaves.
void banner_show(s32 entry) {
    g.banner_pos[0] = banner_hold_x;
    g.banner_phase = 2;
    g.banner_hold = 0;
    g.banner_word = entry;
}

void enter_turn_start(actor* c) {
    banner_reset();
    c->state = 3;
}

// Starts an empty chain with the first time limit, and disables both players until turn_start
// enables one. The side is left alone, so after a full chain the side that filled it opens the
// next round. Hits and turn times are also kept, since they cover the whole play.
void round_start(actor* c) {
    minigame_targets_retire_all();
    if (g.chain.words) std::memset(g.chain.words, 0, sizeof(s32) * minigame9_chain_capacity);
    minigame_owner_table_fill(-1);
    g.chain.length = 0;
    g.chain.position = 0;
    g.time_limit = minigame9_start_time_limit;
    for (u32 p = 0; p < 2; ++p) {
        g.correct[p] = 0;
        typing_player_flags_clear(p);
        typing_player_set_enabled(p, 0);
    }
    g.banner_phase = 0;
    enter_turn_start(c);
}

u32 standing_zombies() {
    u32 n = 0;
    for_each_zombie([&n](actor* a) {
        const s16 s = a->state;
        if (s == 7 || s == 8 || (s >= 12 && s <= 16)) ++n;
    });
    return n;
}

void turn_start(actor* c) {
    const u32 side_picture = g.side == 0 ? picture_turn[0] : g.computer ? picture_turn[2] : picture_turn[1];
    sprite_draw(side_picture, g.banner_pos[0], g.banner_pos[1], g.banner_pos[2], 1.0f, 1.0f, 0xFFFFFFFFu, 0);
    // The turn waits until exactly n + 1 zombies are in one of the counted states. Until then
    // their words stay switched off and this step repeats each frame, drawing the side's banner as
    // it slides.
    if (standing_zombies() != u32(g.n + 1)) {
        words_switch(false);
        return;
    }
    words_switch(true);
    if (g.side == 1 && g.computer) {
        const f32 chance = minigame9_computer_chance(g.chain.length, g.skill);
        // The roll is 0 to 1000 and the comparison includes equality: a chance of 0.5 accepts
        // rolls 0 to 500, and a chance of 0 still accepts a roll of 0. The outcome is fixed for
        // the whole turn and read by computer_lock.
        g.computer_success = f32(wqRand(0, 32767) % 1001) <= 1000.0f * chance ? 1 : 0;
        g.computer_pick = wqRand(0, 32767) % (g.n + 1);
    }
    typing_player_set_enabled_pair(u32(g.side), 1, g.computer);
    // Going back to the first word makes the side repeat the whole chain before it may add to it.
    g.chain.position = 0;
    g.turn_clock = 0;
    g.shot_timer = 0;
    g.banner_picture = s32(banner_for(g.chain.length == 0));
    g.banner_pos[0] = banner_start[0];
    g.banner_phase = 0;
    sound_play_cue(cue_turn);
    g.correct[g.side] = 0;
    c->state = 4;
}

// The computer's lock of this frame: the zombie it adds, a wrong one, or the one due.
void computer_lock() {
    s32 entry = -1;
    if (g.chain.position == g.chain.length) {
        // The whole chain has been repeated, so the zombie picked at the start of the turn is
        // taken. Zombies without an owner value are not counted towards the pick.
        s32 k = 0;
        for_each_zombie([&](actor* a) {
            if (entry < 0 && owner_of(a) >= 0 && k++ == g.computer_pick) entry = a->target_index;
        });
    } else if (!g.computer_success && wqRand(0, 32767) % (g.chain.length - g.chain.position) == 0) {
        // A turn meant to fail errs with a chance of one in the words left: with four left a
        // quarter, with one left a certainty, as any number modulo 1 is 0. So the attempt comes at
        // the last word at the latest.
        s32 k = 0;
        for_each_zombie([&](actor* a) {
            if (entry >= 0 || !minigame9_zombie_is_wrong(a)) return;
            ++k;
            // The chance grows along the walk: with n = 3 the first wrong zombie gets about 1/3,
            // the second 2/3 and the third 1. Thus n wrong zombies guarantee a choice.
            const f32 chance = g.n > 0 ? f32(k) / f32(g.n) : 1.0f;
            if (f32(wqRand(0, 32767) % 1001) <= chance * 1000.0f) entry = a->target_index;
        });
        // With fewer wrong zombies the walk may choose none; no lock is requested, and turn tries
        // again twelve frames later.
        if (entry < 0) return;
    } else {
        const s32 due = g.chain.words[g.chain.position];
        for_each_zombie([&](actor* a) {
            if (entry < 0 && owner_of(a) == due) entry = a->target_index;
        });
    }
    if (entry >= 0) typing_player_request_lock_index(1, entry);
}

// Handles the timeout and the computer's typing; a shot leaves this state through minigame9_shot
// instead.
void turn(actor* c) {
    // The shot callback zeroes this timer, so the limit applies to each shot and not to the turn
    // as a whole.
    if (g.shot_timer > g.time_limit) {
        typing_player_request_release(u32(g.side));
        typing_player_set_enabled(u32(g.side), 0);
        c->state = 6;
        return;
    }
    if (g.side == 1 && g.computer && g.frame % computer_key_every == 0) {
        // Without a lock the computer chooses a zombie first; with one it types a key. Either way
        // it acts on one frame in twelve.
        if (target_get_player_lock(1) != -1) typing_player_request_autokey(1);
        else computer_lock();
    }
}

void success(actor* c) {
    // The shot that entered this state zeroed the timer, so the retiring and the cue happen on a
    // single frame.
    if (g.shot_timer == 0) {
        minigame_targets_retire_all();
        sound_play_cue(cue_success);
    }
    if (g.shot_timer == success_frames) banner_show(g.chain.length > 0 ? g.chain.words[g.chain.length - 1] : -1);
    // Phase 0 signals that the new word's banner has been held and has left: banner_step returns
    // to that phase once the banner is off the left edge. Changing sides earlier would cut the
    // word short.
    if (g.shot_timer > success_frames && g.banner_phase == 0) {
        g.time_limit = minigame9_next_time_limit(g.time_limit);
        g.side ^= 1;
        enter_turn_start(c);
    }
}

// Waits for the failed side to lose its life, normally to the zombie that minigame9_set_focus gave
// it as victim.
void failed_turn(actor* c) {
    if (g_players[g.side].lives < 1) {
        c->state = 8;
        return;
    }
    // Fallback if no zombie has struck. After a timeout the timer is already past the limit, so
    // about 300 frames remain; after a wrong shot it restarted at zero, so the full limit plus 300
    // must pass.
    if (g.shot_timer > g.time_limit + late_hit_frames) player_take_hit(g.side, 1, g.side == 0 ? 3 : 2);
}

// Records the winner and hands the task to the runner's end step. The controller gives up its own
// word and target slot first. The chain is freed here, as the result pages read hits and times but
// not the chain.
void end(actor* c, task_header* task) {
    minigame_targets_retire_all_calm();
    const s32 alive = g_players[0].lives > 0 ? 1 : 0;
    tally_set_extra(alive, 1 - alive);
    if (target_of_actor(c)) {
        c->word_class |= word_class_word_off;
        target_release_word(c);
        target_slot_remove(c);
        c->target_index = -1;
        c->focus_index = 255;
    }
    minigame_round_end(c);
    task->update = minigame_runner_end_step;
    minigame_stage_callback_set(nullptr);
    vs_first_turn_end();
    task_free_block(g.chain.words);
    g.chain.words = nullptr;
    duel_play_groups_unload();
}

void banner_step(actor* c) {
    const s32 state = c->state;
    // A failed turn freezes the banner where it is, so the word that was due stays readable.
    if (state == 6) return;
    g.banner_pos[0] -= state == 3 ? 20.0f : 30.0f;
    switch (g.banner_phase) {
    case 0:
        // From x 740 the turn banner moves 20 a frame and reaches 320 after 21 frames; in the
        // other states the step is 30.
        if (g.banner_pos[0] <= banner_hold_x) g.banner_pos[0] = banner_hold_x, g.banner_phase = 1;
        break;
    case 1:
        g.banner_pos[0] = banner_hold_x;
        // The side's banner moves on at once, while the banner of a running turn stays in this
        // phase until a shot replaces it.
        if (state == 3) g.banner_phase = 3;
        break;
    case 2:
        g.banner_pos[0] = banner_hold_x;
        if (++g.banner_hold >= banner_hold_frames) {
            sound_play_cue(cue_banner_out);
            g.banner_phase = 3;
        }
        break;
    default:
        if (g.banner_pos[0] < -100.0f) {
            g.banner_pos[0] = -100.0f;
            // During the turn start the banner is parked off screen until the zombies stand. In
            // the other states a word has just left, so the side's prompt slides in again, its
            // picture chosen by whether the next shot repeats or adds.
            if (state != 3) {
                g.banner_word = -1;
                g.banner_picture = s32(banner_for(g.chain.position == g.chain.length));
                g.banner_pos[0] = banner_start[0];
                g.banner_phase = 0;
                // The success state uses this reset only as its signal to change sides, so it
                // stays silent.
                if (state != 5) sound_play_cue(cue_turn);
            }
        }
        break;
    }
}

// The success trail: glints of the side's colour fly from where the shot zombie stood to the
// banner that then shows the new word, at the extra-life badge's depth; the banner's place
// (x 320, y 450 on screen) seen there, with the view's 640 pixels a unit at depth 1.
constexpr f32 trail_first_scale = 0.1f, trail_least_scale = 0.01f;
// The end height works out as -(450 - 240) * 5.12 / 640 = -1.68.
constexpr f32 trail_depth = 5.12f, trail_end_y = -(450.0f - 240.0f) * trail_depth / 640.0f, trail_rise = 1.0f;

void trail_begin(const actor* z) {
    const f32 end[3] = { 0.0f, trail_end_y, -trail_depth };
    glint_trail_begin(g.trail_control, z, trail_depth, end, trail_rise, trail_rise);
}

void draw(actor* c) {
    const s32 state = c->state;
    if (state == 5 && g.shot_timer < glint_trail_frames)
        glint_trail_draw(hud_model_extra_life[g.side & 1], g.trail_control, g.shot_timer, trail_first_scale, trail_least_scale);
    // State 3 is absent because turn_start draws its own picture at the same banner position.
    if (state >= 4 && state <= 6) {
        // After a failure the banner pulses between half and one and a half times its size.
        const f32 scale = state == 6 ? 1.0f + 0.5f * std::sin(f32(g.frame) / 10.0f) : 1.0f;
        sprite_draw(u32(g.banner_picture), g.banner_pos[0], g.banner_pos[1], g.banner_pos[2], scale, scale, 0xFFFFFFFFu, 0);
    }
    if (state >= 1 && state <= 7) duel_labels_draw(picture_labels, g.computer);
}

} // namespace

// Sets up the play from the menu options and leaves the countdown step to run before the main
// step. The record is cleared as a whole, so the options, the computer flag and the controller
// must be stored after that.
void minigame9_create(task_header* task) {
    actor* a = as_actor(task);
    a->spawn_param = 1;
    minigame_hub_create(task);
    g = minigame9_game{};
    g.banner_word = -1;
    const s32 menu = minigame_menu_index_of(9);
    // The count is kept less one throughout: n + 1 zombies stand in a turn, and loops over words
    // run up to and including n.
    g.n = minigame9_zombies_less_one(minigame_option_byte(menu, 4));
    g.skill = minigame_option_byte(menu, 1) > 2 ? 2 : minigame_option_byte(menu, 1);
    if (minigame_option_byte(menu, 0) != 1) {
        player_set_state(10, 1, g_players[1].task);
        typing_player_init(1);
        g_opponent_ids[4] = 1;
        g.computer = 1;
    }
    event_set_enemy_wait_limit(g.n);
    word_source_choose(minigame9_category(g.n), -2);
    typing_player_set_enabled_pair(0, 0, g.computer);
    typing_player_set_enabled_pair(1, 0, g.computer);
    g.controller = a;
    a->state = 0;
    duel_play_groups_load();
    res_wait_all();
    vs_first_turn_begin();
    task->update = minigame_runner_countdown_step;
}

// Drops the pointers without freeing them. With the controller null, a later shot or focus call
// returns before it touches the chain.
void minigame9_forget_blocks() {
    g.chain.words = nullptr;
    g.controller = nullptr;
}

void minigame9_main_step(task_header* task) {
    actor* c = as_actor(task);
    g_current_actor = c;
    // Sampled before the switch, so a state entered during this step affects the zombies' health
    // from the next frame. Health is restored to 100 except during success, where it is held at 0.
    const s16 game_state = c->state;
    for_each_zombie([game_state](actor* a) {
        if (game_state == 5) a->hp = 0;
        else if (a->hp < 100) a->hp = 100;
    });
    switch (c->state) {
    case 0:
        minigame_stage_callback_set(minigame9_shot);
        g_players[0].lives = g_players[1].lives = 1;
        if (g.computer) g_players[1].avatar_hook = player_hit_display_start;
        g.frame = 0;
        minigame_owner_table_create();
        g.chain.words = static_cast<s32*>(task_alloc(sizeof(s32) * minigame9_chain_capacity));
        if (!g.chain.words) wqTrace("mini game 9: no task memory for the chain; no word joins it\n");
        // Cleared once per play and not per round, since the result sums over all rounds.
        std::memset(g.hits, 0, sizeof g.hits);
        std::memset(g.turn_time, 0, sizeof g.turn_time);
        g.full_mark = 0;
        c->state = 1;
        break;
    case 1:
        // Any answer other than 1 or 2 keeps waiting for the first side to be settled.
        switch (vs_first_turn_step(g.computer)) {
        case 1: g.side = 0, c->state = 2; break;
        case 2: g.side = 1, c->state = 2; break;
        default: break;
        }
        break;
    case 2: round_start(c); break;
    case 3: turn_start(c); break;
    case 4: turn(c); break;
    case 5: success(c); break;
    case 6: failed_turn(c); break;
    case 7:
        minigame_targets_retire_all();
        // Remembers that a chain was filled, which the counters on the result pages take into
        // account, and starts a new round.
        g.full_mark = 1;
        c->state = 2;
        break;
    // Returns before the clocks, banner and drawing, because the chain has been freed and the task
    // handed on.
    case 8: end(c, task); return;
    default: c->state = 8; break;
    }
    // The clocks advance after the state's step: turn_start zeroes them, so the first frame of the
    // turn itself reads 1.
    ++g.frame;
    ++g.turn_clock;
    ++g.shot_timer;
    banner_step(c);
    draw(c);
}

// Called for a shot zombie once state 0 has registered it. The chain judges the owner value, and
// the controller's next state follows from that; shots from zombies without a valid slot are
// ignored.
void minigame9_shot(actor* z) {
    if (!check(z != nullptr, 911)) return;
    if (!slot_ok(z) || !g.controller) return;
    const s32 slot = z->target_index;
    const s32 owner = owner_of(z);
    g.shot_timer = 0;
    switch (minigame9_chain_take(g.chain, owner)) {
    case minigame9_shot_new_word:
    case minigame9_shot_chain_full:
        typing_player_set_enabled(u32(g.side), 0);
        trail_begin(z);
        // Both results share this branch, and the length decides: room left means success and a
        // change of sides, a full chain means a new round.
        if (g.chain.length < minigame9_chain_capacity) {
            g.controller->state = 5;
            if (!(g.computer && g.side == 1)) sound_play_cue(cue_added);
        } else {
            g.controller->state = 7;
        }
        break;
    case minigame9_shot_in_order:
        banner_show(owner);
        ++g.correct[g.side];
        // The clock is added when the last known word is repeated, so the time spent choosing a
        // new word is not counted. A wrong shot adds it too, but a timeout does not.
        if (g.chain.position == g.chain.length) g.turn_time[g.side] += g.turn_clock;
        break;
    case minigame9_shot_wrong:
        typing_player_set_enabled(u32(g.side), 0);
        g.controller->state = 6;
        sound_play_cue(cue_wrong);
        banner_show(g.chain.words[g.chain.position]);
        g.turn_time[g.side] += g.turn_clock;
        break;
    default: return;
    }
    // Wrong and newly added words count as hits as well; a result outside the cases returned above
    // without counting.
    ++g.hits[g.side][slot];
}

// Valid only while part of the chain is still to be repeated, as no word is due after that. A
// broken precondition is traced and answered with 0, not wrong.
u32 minigame9_zombie_is_wrong(actor* z) {
    if (!check(z != nullptr, 885) || !check(slot_ok(z), 886)) return 0;
    const s32 owner = owner_of(z);
    if (!check(owner >= 0, 887) || !check(g.chain.position != g.chain.length, 890)) return 0;
    return minigame9_is_wrong(g.chain, owner);
}

// The large zombies' hold on this stage. A zombie without a slot of the game (one the game
// retired, which backs off and then decides again) breaks the game's invariant: it is traced
// and stands where it is (near: it waits, and nobody is its victim outside a failed turn)
// instead of walking on at the players.
s32 minigame9_zombie_range(actor* z) {
    if (!z) return 2;
    const f32 dx = z->pos[0] - g_view_pos[0], dz = z->pos[2] - g_view_pos[2];
    const f32 d = std::sqrt(dx * dx + dz * dz);
    // Distance is tested before the slot, so beyond 90 a zombie without a slot gets 2 without a
    // trace. minigame9_zombie_action tests the slot first and makes such a zombie wait at any
    // distance.
    if (d > 90.0f) return 2;
    if (!check(slot_ok(z), 769)) return 0;
    return minigame9_range_of(z->target_index, d);
}

s32 minigame9_zombie_action(actor* z) {
    constexpr s32 state_wait = 8;
    if (!check(z != nullptr, 818) || !check(slot_ok(z), 819)) return state_wait;
    switch (minigame9_zombie_range(z)) {
    case 0: return 9;
    case 1: return minigame9_slot_behaviour(z->target_index);
    default: return 7;
    }
}

// Outside a failed turn a zombie has no victim. If time ran out while a word was to be added, any
// zombie may strike the side; otherwise only one that carries the due word may.
void minigame9_set_focus(actor* z) {
    if (!z) return;
    z->victim = -1;
    if (!g.controller || g.controller->state != 6 || !g.chain.words) return;
    const bool adding = g.chain.position == g.chain.length;
    const bool was_due = !adding && g.chain.position < g.chain.length && owner_of(z) == g.chain.words[g.chain.position];
    if (adding || was_due) z->victim = s8(g.side);
}

// The result: per side the average time between shots and, per word row, the shots at it.
namespace {

constexpr u32 result_cue = 0x716a9;
constexpr s32 banner_frames = 32;
constexpr s32 result_glyph_style = 1;   // light letters on the pages' dark panel
constexpr f32 column_x = -230.0f, column_step = 260.0f, rows_y = -60.0f, row_step = 34.0f;
constexpr f32 row_hits_x = 180.0f;   // a row's count, right of its word

// The word rows: the next slot with an owner value takes the hits of every later slot with the
// same value, and those slots are spent. The walk stops at the first row without a slot.
void result_rows() {
    // Rows left at -1 mark a walk that stopped early; result_row_glyphs stops at the first of
    // them.
    for (s32& w : g.word_rows) w = -1;
    std::memset(g.row_hits, 0, sizeof g.row_hits);
    s32 owners[minigame9_slots];
    // Works on a copy, because merging marks spent slots with -1.
    for (s32 s = 0; s < minigame9_slots; ++s) owners[s] = minigame_owner_at(s);
    s32 next = 0;
    for (s32 row = 0; row <= g.n; ++row) {
        while (next < minigame9_slots && owners[next] < 0) ++next;
        if (!check(next < minigame9_slots, 1444)) return;
        g.word_rows[row] = owners[next];
        for (s32 side = 0; side < 2; ++side) g.row_hits[side][row] = g.hits[side][next];
        // Owners 5, 7, 5 with hits 1, 2, 3 for a side give row 0 word 5 with 4 hits and row 1 word
        // 7 with 2.
        for (s32 s = next + 1; s < minigame9_slots; ++s) {
            if (owners[s] != owners[next]) continue;
            for (s32 side = 0; side < 2; ++side) g.row_hits[side][row] += g.hits[side][s];
            owners[s] = -1;
        }
        ++next;
    }
}

// Each word row's word as glyph models, ids from 7849 on.
void result_row_glyphs() {
    std::memset(g.row_glyphs, 0, sizeof g.row_glyphs);
    glyph_ring ring = { 7849, 5 * 16 - 1, 0 };
    for (s32 row = 0; row <= g.n && row < 5; ++row) {
        if (!check(g.word_rows[row] >= 0, 1374)) return;
        const word_entry* w = word_get(2, g.word_rows[row]);
        const char* text = w ? w->text : nullptr;
        s32* ids = g.row_glyphs[row];
        glyph_ring_make(ring, ids, 16, text, result_glyph_style);
        // Counts the ids up to the first zero and traces a row that came out shorter than its
        // text, of which at most 15 characters are expected; the row is still shown.
        u32 made = 0;
        while (made < 16 && ids[made]) ++made;
        check(made >= glyph_ring_chars(text, 15), 1387);
    }
}

// Gathers everything once, before the pages are drawn, so that they merely read stored figures.
void result_begin(actor*) {
    duel_result_groups_load();
    for (s32 side = 0; side < 2; ++side)
        g.average[side] = minigame9_average_hundredths(g.turn_time[side], g_players[side].awards[0]);
    result_rows();
    result_row_glyphs();
}

void draw_counters() {
    // The winner is decided by side 0's lives alone, so exactly one side counts as winner even if
    // both have none left.
    const u32 winner0 = g_players[0].lives > 0 ? 1 : 0;
    for (s32 side = 0; side < 2; ++side) {
        const u32 winner = side == 0 ? winner0 : 1 - winner0;
        const s32 shown = minigame9_counter_shown(g.correct[side], g.full_mark, winner);
        minigame_results_digits(4, -230.0f + 260.0f * f32(side), -120.0f, shown);
        minigame_results_digits(3, -230.0f + 260.0f * f32(side), -90.0f, g.average[side] % 1000);
    }
}

// The word rows in both sides' columns, each word with that side's shots at it.
u32 result_page1(actor*, f32 fade) {
    duel_result_heads_draw(column_x, column_step, -160.0f, g.computer);
    draw_counters();
    for (s32 row = 0; row <= g.n && row < 5; ++row)
        for (s32 side = 0; side < 2; ++side) {
            const f32 x = column_x + column_step * f32(side), y = rows_y + row_step * f32(row);
            // The glyph row takes y with the opposite sign to the digits: the first row passes 60
            // here and -60 for its count.
            result_glyph_row_draw(g.row_glyphs[row], 16, x, -y, fade);
            minigame_results_digits(3, x + row_hits_x, y, g.row_hits[side][row] % 1000);
        }
    return 1;
}

u32 result_page2(actor* c, f32) {
    duel_result_heads_draw(-230.0f, 260.0f, -160.0f, g.computer);
    draw_counters();
    duel_result_banner_draw(c->timer, g_players[0].lives > 0 ? duel_outcome_side0 : duel_outcome_side1, g.computer);
    // The cue plays on the one frame that equals the banner's length, while the return value stays
    // 1 from that frame on.
    if (c->timer == banner_frames) sound_play_cue(result_cue);
    return c->timer >= banner_frames ? 1 : 0;
}

void result_finish(actor*) {
    duel_result_groups_unload();
    // The owner table has to last until here, since result_rows reads the words from it after the
    // play has ended.
    minigame_owner_table_free();
    g.controller = nullptr;
}

} // namespace

const s32* minigame9_result_row_glyphs(s32 row) { return row >= 0 && row < 5 ? g.row_glyphs[row] : nullptr; }

// Follows the same winner rule as draw_counters, so callers get the number the pages show.
s32 minigame9_shown_counter(s32 side) {
    const u32 winner0 = g_players[0].lives > 0 ? 1 : 0;
    return minigame9_counter_shown(g.correct[side], g.full_mark, side == 0 ? winner0 : 1 - winner0);
}

void minigame9_result_step(task_header* task) {
    minigame_results_run(as_actor(task), result_begin, result_page1, result_page2, result_finish);
}
