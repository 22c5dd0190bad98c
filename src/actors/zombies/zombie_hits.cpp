// The frame's hits on a common zombie: part damage by the shared hit code, then per player a
// reaction, or the start of its death when the hit finished it.
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "hit_effects.h"
#include "minigame_services.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_reactions.h"

namespace {
constexpr s32 part_head = 2;
constexpr s16 state_death = 6;
constexpr s16 state_flung = 9;
constexpr s16 state_leap_attack = 52;
constexpr s16 state_climb_out = 27;
constexpr s16 state_pounce = 28;
constexpr u32 outcome_no_damage = 5;

// Marks the zombie as dying and credits the player, then chooses the death state. With
// zb_keep_step set, the current state and step are left to run on.
void start_death(actor* a, s32 p) {
    const s32 part = s32(g_player_hit_part[p]);
    a->behaviour_flags |= zb_dying;
    a->killer = u8(p);
    effect_spawn_bone_spray_repeat(a, part);
    zombie_play_voice(a, part == part_head ? 2 : 1);
    if (a->behaviour_flags & zb_keep_step) return;
    a->step = 0;
    if (a->state == state_leap_attack || (a->behaviour_flags & zb_scripted_move) || a->variant == 5 ||
        a->variant == 6) {
        // The landing test has to come before the state is overwritten below. It compares squared
        // horizontal distance, so within 18 units of the leap's end counts, whatever the height.
        if (a->state == state_climb_out || a->state == state_pounce) {
            const f32 dx = a->pos[0] - a->leap_end[0];
            const f32 dz = a->pos[2] - a->leap_end[2];
            if (dx * dx + dz * dz < 18.0f * 18.0f) a->behaviour_flags |= zb_land_on_leap_end;
        }
        a->state = state_flung;
    } else {
        minigame_stage_callback_call(a);
        a->state = state_death;
    }
}
} // namespace

// Damage is applied once for the frame, before the loop reads actor_killed.
void zombie_apply_hits(actor* a) {
    if (!(a->flags & actor_hit_this_frame)) return;
    part_apply_player_hits();
    if (a->flags & actor_no_part_damage) return;
    // Order matters when both players hit in the killing frame: the first one handled becomes the
    // killer. The second still gets hit effects, but zb_dying stops a second death or reaction.
    for (const s32 p : g_hit_order) {
        if (p != 0 && p != 1) continue;
        if (s32(g_player_hit_part[p]) <= 0) continue;
        a->behaviour_flags &= ~zb_stand_first;
        a->hit_result = s32(g_player_hit_result[p]);
        zombie_hit_effects(a, p);
        if (a->behaviour_flags & zb_dying) continue;
        if (!(a->flags & actor_killed)) {
            zombie_hit_react(a, p);
            if (g_player_hit_result[p] != outcome_no_damage) zombie_play_voice(a, 0);
        } else {
            start_death(a, p);
        }
    }
}
