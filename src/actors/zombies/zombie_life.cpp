// How a common zombie leaves play: its counts, its claim on a player, its focus entry and the
// shared loop cue, each given back exactly once whichever way it ends.
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "zombie.h"
#include "zombie_bits.h"

u32 g_loop_sound_holders = 0;

namespace {
constexpr u32 loop_start_kind2 = 0x4d17a9;
constexpr u32 loop_start_kind3 = 0x1f25a9;
constexpr u32 loop_stop_kind2 = 0x4e17a9;
constexpr u32 loop_stop_kind3 = 0x2025a9;

// A holder keeps the mark of the area it took the loop in (never 0) in its holder byte: after
// an area start the mark moves on, and a holder from before gives nothing back (only one that
// outlived 255 area starts could be mistaken for a holder of this area).
u8 g_loop_area_mark = 1;
// The stop cue of the loop that plays: the kind that started it, not the last holder's.
u32 g_loop_stop_cue = 0;

// The counters are u32: a zombie never takes one below 0, so that a wait on them cannot be
// left waiting on a wrapped value.
void count_down(u32& counter) {
    if (counter > 0) --counter;
}
} // namespace

void zombie_uncount_b(actor* a) {
    if (a->aux_flags & (zombie_aux_uncounted | zombie_aux_out_of_b)) return;
    a->aux_flags |= zombie_aux_out_of_b;
    count_down(g_enemy_count_b);
}

void zombie_uncount(actor* a) {
    if (a->aux_flags & (zombie_aux_uncounted | zombie_aux_out_of_count)) return;
    a->aux_flags |= zombie_aux_out_of_count;
    count_down(g_enemy_count);
}

void zombie_release_victim(actor* a) {
    if (a->victim == 0 || a->victim == 1) {
        g_player_targeted[a->victim] = 0;
        a->victim = -1;
    }
    if (a->behaviour_flags & zb_offscreen_claim) {
        a->behaviour_flags &= ~zb_offscreen_claim;
        g_offscreen_attacker = 0;
    }
}

void zombie_mark_dead(actor* a) {
    zombie_release_victim(a);
    if (a->aux_flags & zombie_aux_uncounted) return;
    // The last enemy of a wave that asked for it stays in the camera's focus while it dies.
    if (!((a->flags & 0x800000) && g_enemy_count_b == 1)) {
        a->flags |= actor_no_focus;
        actor_focus_slot_release(a);
    }
    zombie_uncount_b(a);
}

// The loop cue is given back here too: a holder that leaves by any path must not keep the cue
// running for good.
void zombie_remove(actor* a) {
    zombie_uncount_b(a);
    zombie_uncount(a);
    zombie_release_victim(a);
    actor_focus_slot_release(a);
    zombie_loop_sound_release(a);
    actor_kill(a);
}

void zombie_end_invalid(actor* a, const char* why) {
    wqTrace("zombie: %s (kind %d, variant %d, state %d); the zombie is ended\n", why, s32(a->model.model_type),
            s32(a->variant), s32(a->state));
    zombie_remove(a);
}

void zombie_loop_sound_take(actor* a) {
    if (a->loop_sound_holder != 0) return;
    if (g_loop_sound_holders == 0) {
        const bool kind2 = a->model.model_type == 2;
        sound_play_cue(kind2 ? loop_start_kind2 : loop_start_kind3);
        g_loop_stop_cue = kind2 ? loop_stop_kind2 : loop_stop_kind3;
    }
    ++g_loop_sound_holders;
    a->loop_sound_holder = g_loop_area_mark;
}

void zombie_loop_sound_release(actor* a) {
    if (a->loop_sound_holder == 0) return;
    const bool this_area = a->loop_sound_holder == g_loop_area_mark;
    a->loop_sound_holder = 0;
    if (!this_area || g_loop_sound_holders == 0) return;
    if (--g_loop_sound_holders == 0) sound_play_cue(g_loop_stop_cue);
}

void zombie_loop_sound_area_start() {
    if (g_loop_sound_holders > 0) sound_play_cue(g_loop_stop_cue);
    g_loop_sound_holders = 0;
    if (++g_loop_area_mark == 0) g_loop_area_mark = 1;
}
