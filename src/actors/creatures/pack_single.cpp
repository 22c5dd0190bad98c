// The single runner (object type 0x47): one pack creature that dashes straight past the camera.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "pack.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "splash_effect.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 shadow_model = 0x1135;
// Distance taken off z at each update, so 60 updates carry the runner 12 units.
constexpr f32 runner_speed = 0.2f;

// Advances the animation counter as well as drawing, so it is called once per update to keep the
// motion at its pace. Scene light 0 is back on before it returns, and the runner's shadow is drawn
// under that.
void draw(pack_member_work& w) {
    light_apply_scene_light1();
    model_node_draw(w.animator, nullptr, w.nodes);
    light_apply_scene_light0();
    ++w.animator.counter;
}

// Bits 0x1 and 0x2 of out_of_count each hold back one of the two enemy counts, and neither count
// is taken below zero. The member slot is emptied only while it still refers to this actor.
// Callers must return at once, since w has been freed.
void end_runner(actor* m, pack_member_work* w, bool uncount) {
    if (actor_ref_get(g_pack_members[0]) == m) g_pack_members[0] = {};
    if (w) {
        if (uncount && !(w->out_of_count & 0x1) && g_enemy_count > 0) --g_enemy_count;
        if (uncount && !(w->out_of_count & 0x2) && g_enemy_count_b > 0) --g_enemy_count_b;
        m->class_block = nullptr;
        task_free_block(w);
    }
    actor_kill(m);
}

} // namespace

// The placed actor only lends its position and heading: a second task becomes the runner, and this
// one ends whether or not that task could be created. If it could not, the live count stays 0.
void pack_single_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_pack_live_count = 0;
    actor* m = reinterpret_cast<actor*>(task_create(pack_single_start, sizeof(actor)));
    if (m) {
        task_clear_work(&m->task);
        m->target_index = -1;
        m->focus_index = 255;
        std::memcpy(m->pos, a->pos, sizeof m->pos);
        m->angle_y = a->angle_y;
        m->class_byte = 0;
        g_pack_live_count = 1;
        m->flags = actor_no_focus;
        g_current_enemy = m;
        g_pack_members[0] = actor_ref_to(m);
    }
    a->flags = actor_alive;
    task_end_current();
}

// Runs once, then hands the task to pack_single_update. Both enemy counts go up only after the
// allocation has succeeded, so the early exit has nothing to take back.
void pack_single_start(task_header* task) {
    actor* m = actor_of(task);
    g_current_actor = m;
    pack_member_work* w = static_cast<pack_member_work*>(task_alloc_block(sizeof(pack_member_work)));
    if (!w) {
        actor_kill(m);   // the task heap traced it
        return;
    }
    std::memset(w, 0, sizeof *w);
    m->class_block = w;
    w->animator.tree_index = pack_bone_tree;
    m->armour = 0.75f;
    m->hp = 1;
    w->prev_pos[0] = m->pos[0];
    w->prev_pos[2] = m->pos[2];
    m->focus_index = 255;
    model_node_set_motion(w->animator, pack_motion_run);
    m->scale_word = m->armour;   // the animator's uniform scale, as a pack member's
    model_node_init(w->animator, m->pos, w->nodes);
    // The remainder starts the counter somewhere from 0 to 50; a random 100 gives 49.
    w->animator.counter = wqRand(0, 32767) % 51;
    m->radius = 3.0f;
    actor_focus_slot_take(m);
    ++g_enemy_count;
    ++g_enemy_count_b;
    std::memcpy(m->ground_pos, m->pos, sizeof m->ground_pos);
    matrix_transform_point(m->pos, m->view_pos);
    collide_register_body(m);
    m->task.update = pack_single_update;
}

void pack_single_update(task_header* task) {
    actor* m = actor_of(task);
    g_current_actor = m;
    pack_member_work* w = pack_work_of(m);
    if (!w) {
        end_runner(m, nullptr, false);
        return;
    }
    // Handled before the move, so in this update the runner neither advances nor draws. The flag
    // alone brings death; hp is not consulted.
    if (m->flags & actor_hit_this_frame) {
        effect_spawn_splash(*m);
        model_node_play_motion(w->animator, pack_motion_death, 0, 4);
        sound_play_cue((wqRand(0, 32767) & 1) ? 0x1d18a9 : 0x1e18a9);
        effect_place pool{};
        pool.position[0] = m->pos[0];
        pool.position[1] = g_ground_height + 0.01f;
        pool.position[2] = m->pos[2];
        effect_spawn_pool_at(pool, 1.0f);
        m->vel[1] = 0.0f;
        // pack_single_dying counts up from this zero.
        m->timer = 0;
        m->state = 6;
        actor_focus_slot_release(m);
        m->task.update = pack_single_dying;
        return;
    }
    // The stage's spawn variation (0.02 a step) is not kept yet: the runner runs at its base speed.
    m->pos[2] -= runner_speed;
    // A runner starting at z = -1200 gets here after about 600 updates.
    if (m->pos[2] < -1320.0f) {
        // Out of sight it leaves the stage, and the counts the script waits on with it.
        end_runner(m, w, true);
        return;
    }
    draw(*w);
    matrix_push(nullptr);
    matrix_translate(m->pos[0] - 1.0f, -8.25f, m->pos[2] + 1.0f);
    matrix_rotate_y(s32(m->angle_y));
    matrix_scale(4.0f, 1.0f, 8.0f);
    model_draw(shadow_model);
    matrix_pop(1);
    // Taken after matrix_pop, so the shadow's offset and scale do not enter the view position.
    matrix_transform_point(m->pos, m->view_pos);
    collide_register_body(m);
    std::memcpy(m->ground_pos, m->pos, sizeof m->ground_pos);
    actor_focus_list_add(m);
    std::memcpy(w->prev_pos, m->pos, sizeof w->prev_pos);
}

void pack_single_dying(task_header* task) {
    actor* m = actor_of(task);
    g_current_actor = m;
    g_current_enemy = m;
    pack_member_work* w = pack_work_of(m);
    // The timer shows 1 to 59 on the updates that draw, and the 60th ends the runner. The body is
    // no longer registered for collision meanwhile.
    if (!w || ++m->timer > 59) {
        end_runner(m, w, true);
        return;
    }
    draw(*w);
    if (g_pack_live_count == 1) {
        std::memcpy(m->ground_pos, m->pos, sizeof m->ground_pos);
        actor_focus_list_add(m);
    }
    g_pack_members[0] = actor_ref_to(m);
}
