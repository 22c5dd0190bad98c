/*
 * Changes the play of a few drill areas frame by frame: it skips or shortens script waits, moves
 * side targets, switches the word source and counts progress. drill_area_rules_step reads the
 * active player's record, the script position and the frame counters, passes them to the rule
 * functions as plain values and writes the results back. Areas 3 and 23 remember values between
 * frames in g_drill, which has to be zeroed before their play starts. The area 13 step stands
 * apart and acts on the target table directly, after the play.
 */
#include "drill_area_rules.h"

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_steering.h"
#include "camera_slots.h"
#include "drill_mode.h"
#include "event_script.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_source.h"
#include "word_target.h"

namespace {

constexpr s16 kind_left = 19, kind_right = 20, kind_stooped = 6;
constexpr s16 state_attack = 3, state_close = 2;
constexpr s32 area13_calm_until = 91;

u32 active() { return g_active_player == 1 ? 1 : 0; }

// A command shorter than two words, or none at all, gives opcode 0, which matches neither wait
// opcode, so no rule fires on it.
drill_script_wait script_wait() {
    event_command c{};
    if (!g_script_ptr || event_command_at(g_script_ptr, &c) || c.length < 2) return {};
    return { c.w[0], c.w[1] };
}

u32 count_attackers() {
    u32 n = 0;
    for (const actor* t : g_target_table)
        if (t && (t->flags & actor_alive) && t->state == state_attack) ++n;
    return n;
}

void area1(s32 d) {
    const drill_script_wait w = script_wait();
    const drill_area1_effect e = drill_area1_rule(w, g_camera_path_frame, d, g_event_wait_timer, count_attackers());
    if (e.skip) g_script_ptr += 6 * 4;
    if (e.shift)
        for (actor* t : g_target_table) {
            if (!t) continue;
            if (actor_kind(*t) == kind_left) t->pos[0] += f32(e.shift);
            else if (actor_kind(*t) == kind_right) t->pos[0] -= f32(e.shift);
        }
    g_event_wait_timer = e.wait_timer;
}

// A script wait of `frames` that has just begun: its counter still at its length.
bool wait_begins(u32 frames) {
    const drill_script_wait w = script_wait();
    return w.opcode == drill_opcode_wait_frames && w.operand == frames && g_event_wait_timer == s32(frames);
}

// Choosing again is skipped while the index is unchanged.
void choose_source(s32 index) {
    if (g_word_index != index) word_source_choose(-1, index);
}

} // namespace

drill_area1_effect drill_area1_rule(drill_script_wait w, s32 path_frame, s32 d, s32 wait_timer, u32 attackers) {
    drill_area1_effect e{ 0, 0, wait_timer };
    const bool at_path = w.opcode == drill_opcode_wait_path && s32(w.operand) == path_frame;
    if (at_path && (w.operand == 279 || w.operand == 419) && d >= 160) e.skip = 1;
    // Kills below 64 give no shift, 64 to 159 give 20, and 160 or more give 40.
    if (at_path && (w.operand == 291 || w.operand == 431)) e.shift = d < 64 ? 0 : d < 160 ? 20 : 40;
    // Counters of 60 or less are left alone, so a cut wait can run out: with no attacker 200
    // becomes 60, and 59 on a later frame stays 59.
    if (w.opcode == drill_opcode_wait_frames && w.operand == 255 && wait_timer > 60) e.wait_timer = attackers ? 255 : 60;
    return e;
}

// Phase 0 copies the words up to 4, phase 1 adds falls up to 8, and phase 2 shows words - 8 until
// that is 62, at 70 words. Phase 3 adds falls again until progress meets the words, eight more if
// no word is added, and phase 0 then follows the words for good.
u32 drill_area3_progress(drill_area3_state& s, u32 progress, u32 words, u32 enemies) {
    // The phases that count falls take each drop of the enemy count since the last frame.
    const auto take_drops = [&] {
        // A drop from 6 to 4 adds 2. A rise adds nothing but is remembered, so that later falls of
        // the new enemies count.
        if (s32(enemies) < s.enemies) progress += u32(s.enemies - s32(enemies));
        s.enemies = s32(enemies);
    };
    switch (s.phase) {
    case 0:
        progress = words;
        // One below the real count, so a single fall on the next frame adds nothing: with 5
        // enemies 4 is kept, and a count of 4 is then no drop.
        if (words == 4) s.enemies = s32(enemies) - 1, s.phase = 1;
        break;
    case 1:
        take_drops();
        if (progress >= 8) s.phase = 2;
        break;
    case 2:
        // A progress word is unsigned: fewer than eight words leave it at 0, not far past 100.
        progress = words >= 8 ? words - 8 : 0;
        if (progress == 62) s.enemies = s32(enemies), s.phase = 3;
        break;
    default:
        take_drops();
        if (words == progress) s.phase = 0;
        break;
    }
    return progress;
}

s32 drill_defeats(u32 area, const player_record& r) {
    return area == 1 || area == 23 ? s32(r.awards[0]) : s32(r.prop_shots);
}

// Two defeats in one frame still add one. A defeat made while a word is held is lost, since the
// caller stores the new total either way.
u32 drill_area23_progress(u32 progress, s32 defeats_before, s32 defeats, bool word_held) {
    return defeats > defeats_before && !word_held ? progress + 1 : progress;
}

s32 drill_area21_source(u32 s) { return s < 6 ? 1000 : s < 11 ? 1200 : s < 16 ? 1400 : s <= 20 ? 1550 : 1750; }

s32 drill_area23_source(u32 a0) {
    return a0 < 17 ? 200 : a0 < 25 ? 300 : a0 < 41 ? 400 : a0 < 51 ? 500 : a0 <= 60 ? 600 : 700;
}

void drill_area_rules_step(u32 area) {
    player_record& r = g_players[active()];
    switch (area) {
    case 1: area1(drill_defeats(area, r)); break;
    case 3: {
        drill_area3_state s{ g_drill.phase, g_drill.work };
        r.progress = drill_area3_progress(s, r.progress, r.awards[0], g_enemy_count_b);
        g_drill.phase = s.phase;
        g_drill.work = s.enemies;
        break;
    }
    case 21:
        if (wait_begins(80)) choose_source(drill_area21_source(u32(r.awards[1]) + r.awards[2]));
        break;
    case 23: {
        if (g_round_counters[0] == g_round_counters[1] && wait_begins(20)) choose_source(drill_area23_source(r.awards[0]));
        // The defeats seen so far are kept from frame to frame, so that each frame reads its own.
        const s32 defeats = drill_defeats(area, r);
        // Must run before g_drill.work takes the new total, or no defeat would show as a rise. A
        // lock of 0 or more is a held word.
        r.progress = drill_area23_progress(r.progress, g_drill.work, defeats, g_target_player_lock[active()] >= 0);
        g_drill.work = defeats;
        break;
    }
    default: break;
    }
}

void drill_area13_after_step() {
    if (g_camera_path_frame >= area13_calm_until) return;
    const player_record& r = g_players[active()];
    for (actor* t : g_target_table) {
        if (!t) continue;
        t->word_class |= word_class_word_off;
        target_release_word(t);
        if (actor_kind(*t) != kind_stooped || t->state != state_close) continue;
        // The new state fails the test above on the next call, so the strike's step is reset once
        // and can then advance.
        t->state = state_attack;
        t->step = 0;
        // A zombie looks along its local -z: its +z turns to the offset from the player to it.
        if (const actor* p = r.avatar) actor_turn_toward_point(t, t->pos[0] - p->pos[0], t->pos[2] - p->pos[2], 0x10000);
    }
}
