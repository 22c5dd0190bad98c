// The common zombie's walk up to the view and its queue: approach, close, wait and hold.
// Only a few zombies go for the players at once: a zombie's place in the near-zombie list
// must be below the quota of its distance band, and among the three nearest ranked.
#include "actor_class.h"
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "game_state.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_held_items.h"
#include "zombie_split.h"
#include "zombie_states.h"
#include "zombie_tables.h"
#include "zombie_victim.h"
#include "wq_math.h"

namespace {
constexpr u32 cue_groan = 0x1917a9;
constexpr s16 state_throw = 33;

// A random start frame inside a motion; a motion without frames starts at 0.
s32 frame_in(s32 motion, u32 r) {
    const s32 n = motion_frame_count(motion);
    return n > 0 ? s32(r % u32(n)) : 0;
}

u32 draw() { return u32(wqRand(0, 0x7fff)); }

bool may_attack_now(const actor* a) { return a->near_slot < u32(a->attack_quota > 0 ? a->attack_quota : 0); }

void go_wait(actor* a, u32 r) {
    a->behaviour_flags |= zombie_stand_alt_chance(r) << 21;
    actor_set_state(a, 5);
}

// On stage 16, area 1 a standing zombie groans only every second time.
u32 g_groan_turn = 0;
void groan() {
    if (g_stage == 16 && g_area == 1) {
        g_groan_turn ^= 1;
        if (g_groan_turn) return;
    }
    sound_play_cue(cue_groan);
}

s32 stand_motion(const actor* a) {
    return zombie_motion_of(a, (a->behaviour_flags & zb_stand_alt) ? zombie_motion_stand_alt : zombie_motion_stand);
}
} // namespace

// One draw a frame serves the state's random choices (start frame, split chance, stand choice).
void zombie_state_approach(actor* a) {
    const u32 r = draw();
    const s32 walk = zombie_motion_of(a, (a->flags & 0x8000000) ? zombie_motion_walk_alt : zombie_motion_walk);
    zombie_motion_play(a, walk, frame_in(walk, r), 10);
    const u32 both = zb_crawler | zb_special_pending;
    if ((r & 0xFF) < 4 && (a->behaviour_flags & both) == both) {
        a->behaviour_flags &= ~zb_special_pending;
        zombie_split(a);
    }
    const s32 b = zombie_distance_band(a);
    if (b == 1) {
        // Within the near distance the quota still rules: a zombie past it waits its turn
        // instead of crowding the ones that may strike.
        if (may_attack_now(a)) actor_set_state(a, 2);
        else go_wait(a, r);
        return;
    }
    actor_yaw_step_to_view_point(a, (a->flags & 0x8000000) ? 1040 : 416);
    if (!may_attack_now(a)) go_wait(a, r);
    if ((b == 3 || b == 4) && zombie_can_throw(a)) actor_set_state(a, state_throw);
}

void zombie_state_close(actor* a) {
    zombie_distance_band(a);
    zombie_check_held_items(a);
    if ((a->behaviour_flags & zb_offscreen_claim) && !g_zombie_view_checks.on_screen(a)) {
        a->behaviour_flags &= ~zb_offscreen_claim;
        g_offscreen_attacker = 0;
    }
    const f32 near = zombie_band_distances(a)[0];
    if (a->model.model_type != 0 && !(a->behaviour_flags & (zb_anchor_set | zb_stand_first)) &&
        zombie_view_distance(a) < near - 1.0f) {
        actor_set_state(a, 4);
        return;
    }
    if ((a->zombie_flags & zf_cooldown) && (a->behaviour_flags & zb_anchor_set)) {
        if (--a->no_damage_timer <= 0) a->zombie_flags &= ~zf_cooldown;
    }
    if (!(a->zombie_flags & zf_cooldown)) a->no_damage_timer = 0;
    if (!(a->behaviour_flags & zb_stand_first) && may_attack_now(a) && a->near_rank < 3 &&
        a->no_damage_timer <= 0 && zombie_choose_victim(a)) {
        actor_set_state(a, a->variant == 4 ? 52 : 3);
        return;
    }
    const s32 stand = zombie_motion_of(a, zombie_motion_stand);
    if (a->model.motion_id != stand) {
        motion_play(a->model, stand, s32(draw() % 5), 10);
        groan();
    }
    if ((a->behaviour_flags & zb_stand_first) && a->model.motion_frame >= motion_frame_count(stand) - 2)
        a->behaviour_flags &= ~zb_stand_first;
    actor_yaw_step_to_player(a, 64);
}

void zombie_state_wait(actor* a) {
    if (a->step == 0) a->step = 1;
    zombie_motion_play(a, stand_motion(a), s32(draw() % 5), 10);
    actor_yaw_step_to_player(a, 64);
    if (may_attack_now(a)) actor_set_state(a, 1);
}

void zombie_state_hold(actor* a) {
    if (a->step == 0) {
        zombie_distance_band(a);
        a->flags |= actor_no_focus;
        a->step = 1;
        return;
    }
    const s32 stand = stand_motion(a);
    zombie_motion_play(a, stand, frame_in(stand, draw()), 5);
    if (may_attack_now(a) && a->near_rank < 3 && zombie_choose_victim(a)) {
        a->flags &= ~actor_no_focus;
        // The next state comes from the spawn data; the state table checks it when it runs.
        actor_set_state(a, s16(s8(a->spawn_data[3])));
    }
}

s32 zombie_motion_of(const actor* a, u32 entry) {
    const s32* row = zombie_motion_row(a->model.model_type, a->variant);
    return row && entry < zombie_motion_row_length ? row[entry] : 0;
}
