// Scripted entries of zombies riding the stage's carrier (g_carrier): standing on it until it
// sets them down, and striking once from it until it leaves.
#include "actor_class.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "actor_toolbox.h"
#include "game_state.h"
#include "motion_tracks.h"
#include "stage_services.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_states.h"
#include "zombie_tables.h"
#include "zombie_victim.h"

namespace {
constexpr u32 carrier_sets_down = 0x10000000;   // carrier flags: riders get off
constexpr u32 carrier_leaving = 0x40000000;     // carrier flags: riders leave with it
constexpr s16 state_leave = 10;
constexpr s32 leave_after = 20;
constexpr u32 aux_face_camera = zombie_aux_option_b;

void stand(actor* a, u32 entry, s32 blend) {
    const s32 m = zombie_motion_of(a, entry);
    zombie_motion_play(a, m, s32(zombie_rand() % 5), blend);
}
} // namespace

// The spawn position is the zombie's place on the carrier; it is kept in `anchor` (the view
// aim `aim_point` is rewritten by every model draw). A carrier that has ended sets it down.
void zombie_state_on_carrier(actor* a) {
    if (a->step == 0) {
        a->behaviour_flags |= zb_scripted_move;
        for (u32 i = 0; i < 3; ++i) a->anchor[i] = a->pos[i];
        a->step = 1;
    }
    stand(a, zombie_motion_stand, 10);
    const actor* c = actor_ref_get(g_carrier);
    if (c) {
        for (u32 i = 0; i < 3; ++i) a->pos[i] = a->anchor[i] + c->pos[i];
    }
    if (a->aux_flags & aux_face_camera) actor_yaw_step_to_view_point(a, 416);
    if (c && !(c->flags & carrier_sets_down)) return;
    a->behaviour_flags &= ~zb_scripted_move;
    actor_set_state(a, zombie_next_state(a));
}

// Strikes once; a carrier that leaves (or has ended) takes the zombie out of play after 20
// frames.
void zombie_state_carrier_strike(actor* a) {
    switch (a->step) {
    case 0:
        a->timer = zombie_data_half(a, 4);
        a->step = 1;
        break;
    case 1:
        if (zombie_tick(a->timer) <= 0) a->step = 2;
        break;
    case 2:
        a->timer = zombie_data_half(a, 6);
        a->step = 3;
        break;
    case 3:
        if (g_player_count != 0) a->step = 4;
        break;
    case 4: {
        if (zombie_tick(a->timer) > 0 || g_player_count == 0) break;
        if (zombie_pick_staged_victim(a, zombie_data_byte(a, 8)) < 0) break;
        zombie_aim_point(a);
        a->flags |= actor_attacking;
        const s32 c = zombie_attack_choice(a->model.model_type, a->variant, a->lost_parts, zombie_rand());
        a->attack_index = s8(c < 0 ? 0 : (c & 0xFF));
        const zombie_attack_row* row = zombie_attack_row_of(a->model.model_type, a->variant, a->attack_index);
        if (row) motion_play(a->model, row->attack_motion, 0, 5);
        zombie_play_voice(a, 3);
        a->step = 5;
        break;
    }
    case 5: {
        zombie_aim_point(a);
        const zombie_attack_row* row = zombie_attack_row_of(a->model.model_type, a->variant, a->attack_index);
        if (row && a->model.motion_frame == row->hit_frame) zombie_attack_hit(a);
        if (row && !zombie_at_motion_end(a)) break;
        zombie_release_victim(a);
        a->flags &= ~u32(actor_attacking);
        a->step = 6;
        break;
    }
    default: break;   // struck once: it only stands until it leaves
    }
    if (!(a->flags & actor_attacking))
        stand(a, (a->behaviour_flags & zb_stand_alt) ? zombie_motion_stand_alt : zombie_motion_stand, 5);
    if (a->aux_flags & aux_face_camera) actor_yaw_step_to_view_point(a, 416);
    const actor* c = actor_ref_get(g_carrier);
    if (c && !(c->flags & carrier_leaving)) {
        a->timer2 = 0;
        return;
    }
    if (++a->timer2 > leave_after) actor_set_state(a, state_leave);
}
