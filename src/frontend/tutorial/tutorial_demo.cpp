// The demonstration figures: made by behaviour 8 from the lesson's records, drawn and moved by
// tutorial_prop_step until the show is over (event flag 9) or the keyboard leaves.
#include "tutorial_demo.h"

#include "actor_class.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_3d.h"
#include "matrix_transforms.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "tutorial_state.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 demo_flags = 0x60000;
constexpr s32 motion_blend = 8;
// Our pack models the walking zombie in the common zombie's body kind 0.
constexpr s16 zombie_body_kind = 0;

u32 figures_live = 0;

u32 lesson() { return u32(g_lesson_mode); }

// The flag that sends the figures off falls with the last of them, so that every figure of the
// show sees it.
void end_prop(actor& a) {
    model_free_channels(a);
    if (g_enemy_count) --g_enemy_count;
    if (figures_live) --figures_live;
    if (!figures_live) g_event_flags[tutorial_flag_results] = 0;
    task_end_current();
}

void tutorial_prop_step(task_header* t) {
    actor& a = *actor_of(t);
    if (g_event_flags[tutorial_flag_results] || !keyboard_3d_ready()) return end_prop(a);
    model_state& m = a.model;
    if (s16(a.spawn_param) == demo_kind_zombie) {
        demo_walk w = { u8(a.state), { a.pos[0], a.pos[1], a.pos[2] }, a.angle_y };
        const demo_actions act = tutorial_demo_walk_step(w, lesson(), m.motion_finished != 0, u32(wqRand(0, 0x7FFF)));
        a.state = s16(w.phase);
        a.pos[0] = w.pos[0], a.pos[1] = w.pos[1], a.pos[2] = w.pos[2];
        if (act.motion) motion_play(m, act.motion, 0, motion_blend);
        for (u32 cue : act.cues)
            if (cue) sound_play_cue(cue);
        if (act.show_over) {
            g_event_flags[tutorial_flag_results] = 1;
            g_event_flags[tutorial_flag_drill] = 0;
            sound_play_cue(demo_voice_done);
        }
    } else if (m.motion_finished) {
        motion_play(m, m.motion_id, 0, 0);   // the figure only plays its motion
    }
    ++m.frame_counter;
    actor* const current = g_current_actor;
    g_current_actor = &a;
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    model_update_draw(m, a.pos, a.parts);
    matrix_pop(1);
    g_current_actor = current;
}

} // namespace

actor* tutorial_prop_spawn(const tutorial_prop_record& r) {
    task_header* t = task_create(tutorial_prop_step, sizeof(actor));
    if (!t) {
        wqTrace("tutorial: no task for a demonstration figure\n");
        return nullptr;
    }
    task_clear_work(t);
    actor& a = *actor_of(t);
    a.flags = actor_alive | demo_flags | actor_no_shadow;
    a.target_index = -1;
    a.focus_index = 255;
    a.spawn_param = u16(r.kind);   // the record's kind: the zombie's body is drawn as kind 0
    a.pos[0] = r.pos[0], a.pos[1] = r.pos[1], a.pos[2] = r.pos[2];
    a.angle_y = r.yaw;
    a.state = demo_walking;
    a.model.model_type = r.kind == demo_kind_zombie ? zombie_body_kind : r.kind;
    a.model.motion_id = r.motion;
    model_init(a.model, a.pos, a.parts);
    // With only the tutorial object alive no figure is left from a show the scene cut short.
    if (g_enemy_count <= 1) figures_live = 0;
    ++g_enemy_count;
    ++figures_live;
    return &a;
}

void drill_demo_spawn(actor&) {
    const tutorial_prop_record* records = nullptr;
    const u32 n = tutorial_demo_records(lesson(), &records);
    for (u32 i = 0; i < n; ++i) tutorial_prop_spawn(records[i]);
    g_event_flags[tutorial_flag_demo] = 0;
}
