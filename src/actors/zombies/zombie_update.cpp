// The common zombie's frame: reactions' bookkeeping, hits, the carried step, the state, the
// move, the model and the lists.
#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_draw.h"
#include "zombie_ground.h"
#include "zombie_carry.h"
#include "zombie_states.h"

namespace {
// A reaction's motion has done its part once its frame reaches a quarter of its length; a
// severing hit (outcome 3) lets it run to its end.
void reaction_bookkeeping(actor* a) {
    if (!(a->flags & actor_hit_reaction)) return;
    const model_state& m = a->model;
    const bool severed = a->hit_result == 3;
    if (m.active_track != 1 || (!severed && m.motion_frame1 >= motion_frame_count(m.motion_id1) / 4))
        a->behaviour_flags &= ~zb_react_upper;
    if (m.motion_finished || (!severed && m.motion_frame >= motion_frame_count(m.motion_id) / 4))
        a->behaviour_flags &= ~zb_react_whole;
    if (!(a->behaviour_flags & (zb_react_upper | zb_react_whole))) a->flags &= ~actor_hit_reaction;
}
} // namespace

void zombie_model_step(actor* a) {
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
    bool advance = !(a->flags & 0x4000);
    if (g_game_mode == 3) {
        // Game mode 3 freezes its zombies until its event flags let them move.
        advance = advance && g_event_flags[0xF1] == 1 && g_event_flags[0xF3] == 0;
        a->model.draw_bone = advance ? zombie_draw_part_body : zombie_draw_part_plain;
    }
    if (advance) {
        ++a->model.frame_counter;
        ++a->model.frame_counter1;
    }
}

void zombie_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_enemy = g_current_actor = a;
    reaction_bookkeeping(a);
    if (a->flags & actor_hit_this_frame) zombie_apply_hits(a);
    if (a->behaviour_flags & zb_carried) zombie_carried_step(a);
    zombie_run_state(a);
    for (u32 i = 0; i < 3; ++i) a->pos[i] += a->vel[i];
    zombie_model_step(a);
    if (!(a->behaviour_flags & zb_not_listed)) zombie_near_list_add(a);
    actor_update_view_position(4.0f);
    zombie_ground_hook_water_entry(a);
    if (!(a->zombie_flags & zf_in_water)) zombie_step_sounds(a);
}

void zombie_motion_play(actor* a, s32 motion, s32 start_frame, s32 blend) {
    if (a->behaviour_flags & zb_react_whole) return;
    if (a->model.motion_id == motion) return;
    motion_play(a->model, motion, start_frame, blend);
}
