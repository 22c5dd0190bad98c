// The small effect tasks the scene humans start: bursts and a ground blast at a body, the
// three-fold flare of an attract scene, a flock of circling birds and a falling drop.
#include <cstring>
#include <initializer_list>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "blast_steps.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "render_states.h"
#include "scene_human.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "task_tree.h"
#include "wq_math.h"
#include "zombie_bits.h"

// Creates short-lived tasks that move and animate themselves once started. Most share one record,
// an actor followed by effect fields, in which base_motion holds the number of the model to draw;
// the drop uses a smaller record of its own. A spawn function makes the task and fills in its
// start values, and from then on the update function advances it and ends it by its own test.
// Spawns give up quietly when no task can be had.
const f32 human_flock_table[human_flock_size][3] = {
    { 19.806f, 0.402f, 3.801f },     { 11.643f, 7.999f, -3.599f },   { 23.711f, -10.396f, -22.599f },
    { 13.309f, -6.501f, 33.301f },   { 29.001f, 10.907f, 20.601f },  { 33.204f, 4.308f, -4.299f },
    { 23.101f, 10.504f, -9.7f },     { -1.698f, 9.092f, -36.487f },  { 12.007f, -1.001f, -27.899f },
    { -9.688f, -11.611f, 14.301f },  { 25.602f, 8.205f, 45.701f },   { 20.09f, 34.766f, -27.099f },
    { 28.696f, 21.962f, -15.399f },  { 37.409f, -5.934f, 8.901f },   { -3.586f, -17.853f, -6.199f },
    { -9.205f, 25.145f, -19.799f },  { 8.09f, 34.253f, 26.701f },    { -0.4f, 13.139f, 40.901f },
    { -21.997f, 5.939f, 23.401f },   { 15.901f, 11.156f, -45.999f }, { 16.993f, 18.857f, -8.399f },
    { 6.704f, 5.796f, 52.301f },     { -5.198f, 10.391f, 7.093f },   { -9.764f, 22.189f, 23.593f },
    { -29.692f, -2.52f, -14.407f },  { 34.106f, 0.709f, -27.307f },  { -9.494f, -0.007f, 29.093f },
    { -16.898f, 8.841f, -10.299f },  { -14.891f, -4.31f, -43.707f }, { -17.19f, -8.011f, 44.093f },
};

namespace {

// Both ends are inclusive model numbers, stepped through one per update.
constexpr u32 burst_first = 3216, burst_last = 3237;
constexpr u32 bird_first = 589, bird_last = 608;
// Angles are 16-bit, 65536 to a full turn, so 0x4000 is a quarter turn.
constexpr f32 angle_to_rad = 6.2831853f / 65536.0f;

// An effect at a body: the actor record, then the body it belongs to.
struct human_effect {
    // Must stay first: effect_of casts the task pointer straight to this struct, so the actor and
    // its task have to begin at the same address.
    actor a;
    actor_ref body;
    // The fields from here down are used by the birds alone.
    f32 centre[3];
    s32 orbit;
    s32 speed;
    f32 bob;
    f32 previous[3];
};

struct human_drop {
    // Must stay first, as the update casts the task pointer to this struct.
    task_header task;
    f32 pos[3];
    f32 vel[3];
    f32 end_height;
};

human_effect* effect_of(task_header* t) { return reinterpret_cast<human_effect*>(t); }

human_effect* make(task_update_fn update, actor* body) {
    // The size covers the whole effect, not just an actor, so the fields behind the actor record
    // have memory of their own.
    actor* a = actor_effect_task(update, sizeof(human_effect));
    if (!a) return nullptr;
    human_effect* e = effect_of(&a->task);
    e->body = actor_ref_to(body);
    return e;
}

void draw_unculled(const actor& a) {
    render_override_cull(1);
    light_apply_scene_light1();
    if (matrix_push(nullptr)) {
        actor_matrix_pose(a, a.pos);
        model_draw(a.base_motion);
        matrix_pop(1);
    }
    light_apply_scene_light0();
    render_override_cull(-1);
}

u32 rand_angle() { return u32((wqRand(0, 0x7fff) & 0xffff) % 0xffff); }

void burst_update(task_header* t) {
    human_effect* e = effect_of(t);
    g_current_actor = &e->a;
    // The number is raised before drawing, so a burst starting at 3216 shows 3217 to 3237, 21
    // frames, and ends on the 22nd call.
    if (++e->a.base_motion > burst_last) {
        actor_kill(&e->a);
        return;
    }
    draw_unculled(e->a);
}

void blast_update(task_header* t) {
    human_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    const blast_step_result r = blast_step(a, &a.base_motion);
    if (r == blast_over) {
        actor_kill(&a);
        return;
    }
    if (r == blast_up)
        if (actor* body = actor_ref_get(e->body)) {
            body->model.model_flags &= ~model_flag_draw_bones;
            body->parts[0].part_model = 0;
        }
    draw_unculled(a);
}

void flare_update(task_header* t) {
    human_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    const s32 lived = a.timer++;
    if (lived >= 45) {
        actor_kill(&a);
        return;
    }
    render_override_cull(1);
    for (s32 lag : { 15, 30, 45 }) {
        // Three copies slide in along x at 2 units a frame and arrive one after another. At the
        // start they stand 30, 60 and 90 away; after 20 frames the distances are 0, 20 and 50.
        const s32 left = lag - lived;
        const f32 dx = 2.0f * f32(left > 0 ? left : 0);
        // Leaves the loop, not the function, so that the cull override is still put back.
        if (!matrix_push(nullptr)) break;
        matrix_translate(a.pos[0] + dx, a.pos[1], a.pos[2]);
        // Has to follow the translation, which needs the matrix's rotation to place the copy.
        matrix_clear_rotation();
        matrix_scale(a.draw_scale, a.draw_scale, a.draw_scale);
        model_draw(a.base_motion);
        matrix_pop(1);
    }
    render_override_cull(-1);
}

void bird_update(task_header* t) {
    human_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    if (g_camera_path_id == 42 && g_camera_path_frame >= 0) {
        actor_kill(&a);   // leaves the word-target table too
        return;
    }
    if (++a.base_motion > bird_last) a.base_motion = bird_first;
    if (a.step == 0) {
        e->bob = 0.3f;
        std::memcpy(e->previous, a.pos, sizeof e->previous);
        a.step = 1;
    }
    // Saved before the orbit moves the bird; the heading below comes from the difference between
    // the two places.
    std::memcpy(e->previous, a.pos, sizeof e->previous);
    e->orbit += e->speed;
    // Keeping the low 16 bits lets the orbit value grow past a full turn and still give the right
    // angle.
    const f32 r = f32(s16(u16(u32(e->orbit)))) * angle_to_rad;
    a.pos[0] = e->centre[0] + 7.0f * wqSin(r);
    a.pos[2] = e->centre[2] + 6.0f * wqCos(r);
    s32 ax = 0, ay = 0;
    math_vector_to_angles_yx(e->previous[0] - a.pos[0], 0.0f, e->previous[2] - a.pos[2], &ax, &ay);
    a.angle_y = u32(ay);
    // The climb reverses at 589 and 599, every ten frames of the 20-model cycle, so a bird rises 3
    // units and sinks 3 again in step with its model.
    if (a.base_motion == bird_first || a.base_motion == 599) e->bob = -e->bob;
    a.pos[1] += e->bob;
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_rotate_y(s32(a.angle_y));
        matrix_scale(0.7f, 0.7f, 0.7f);
        model_draw(a.base_motion);
        matrix_pop(1);
    }
}

void drop_update(task_header* t) {
    human_drop* d = reinterpret_cast<human_drop*>(t);
    d->vel[1] -= 0.027222222f;
    for (u32 k = 0; k < 3; ++k) d->pos[k] += d->vel[k];
    // The end height counts only on the way down, so a drop cannot end while it is still rising.
    // With a start speed of 0.35 the speed turns negative on the 13th update.
    if (d->vel[1] < 0.0f && d->pos[1] <= d->end_height) task_end_current();
}

} // namespace

void human_burst_spawn(actor* body) {
    human_effect* e = make(burst_update, body);
    if (!e) return;
    e->a.draw_scale = f32((wqRand(0, 0x7fff) & 3) + 1);
    e->a.base_motion = burst_first;
    // Picks one of parts 1 to 15; part 0 is never chosen.
    const s32 part = 1 + s32(u32(wqRand(0, 0x7fff) & 0xffff) % 15);
    zombie_view_to_world(body->parts[part].part_view_pos, e->a.pos);
    e->a.angle_x = rand_angle();
    e->a.angle_y = rand_angle();
    e->a.angle_z = rand_angle();
}

void human_blast_spawn(actor* body) {
    human_effect* e = make(blast_update, body);
    if (!e) return;
    std::memcpy(e->a.pos, body->ground_pos, sizeof e->a.pos);
    e->a.base_motion = blast_first_model;
}

void human_flare_spawn() {
    human_effect* e = make(flare_update, nullptr);
    if (!e) return;
    e->a.pos[0] = -1112.6f;
    e->a.pos[1] = 12.5f;
    e->a.pos[2] = -2027.6f;
    e->a.base_motion = 2928;
    e->a.draw_scale = 5.0f;
}

void human_flock_spawn() {
    for (const auto& row : human_flock_table) {
        human_effect* e = make(bird_update, nullptr);
        // Birds already made stay when a later one fails, so the flock may be smaller than the
        // table.
        if (!e) return;
        e->centre[0] = row[0] + 1357.0f;
        e->centre[1] = row[1] + 16.1497f + 363.0f;
        // The table's z is mirrored as well as moved: the first row's 3.801 becomes -3.301.
        e->centre[2] = 0.5f - row[2];
        std::memcpy(e->a.pos, e->centre, sizeof e->a.pos);
        e->a.angle_y = 0x4000;
        // Starts at one of eight models from 589 to 603, so the birds do not all flap and bob in
        // step.
        e->a.base_motion = bird_first + 2 * u32(wqRand(0, 0x7fff) & 7);
        e->orbit = (wqRand(0, 0x7fff) & 7) * 4096;
        // Gives 896 to 992 angle units a frame, a full circle in roughly 66 to 73 frames.
        e->speed = ((wqRand(0, 0x7fff) & 3) + 28) * 32;
    }
}

void human_drop_spawn() {
    // Started from the part hook during a draw, so the current actor is the human being drawn.
    const actor* a = g_current_actor;
    if (!a) return;
    task_header* t = task_create(drop_update, sizeof(human_drop));
    if (!t) return;
    task_clear_work(t);
    human_drop* d = reinterpret_cast<human_drop*>(t);
    zombie_view_to_world(&a->parts[5].bone_matrix[12], d->pos);
    const f32 r = f32(s16(u16(a->angle_y))) * angle_to_rad;
    // The two sums turn a fixed push with the actor's heading: at angle 0 it is 0.1 along both x
    // and z, and its length stays about 0.141 at any angle.
    d->vel[0] = 0.1f * wqCos(r) + 0.1f * wqSin(r);
    d->vel[2] = 0.1f * wqCos(r) - 0.1f * wqSin(r);
    d->vel[1] = 0.35f + f32(wqRand(0, 0x7fff) % 5) / 100.0f;
    d->end_height = a->pos[1];
}
