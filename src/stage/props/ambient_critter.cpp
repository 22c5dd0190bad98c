/*
 * Runs a small walking creature as one task. The init update fills a block from the task heap and
 * hands the task to ambient_critter_run, which moves, animates, draws and ages it until its life
 * is over. The velocity is cached from the angle, so each change of angle needs a new aim_velocity
 * call.
 */
#include "ambient_critter.h"

#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr f32 critter_speed = 0.4f;
constexpr f32 critter_radius = 2.0f;
constexpr s16 walk_frames = ambient_critter_last_frame - ambient_critter_first_frame + 1;

s32 roll() { return wqRand(0, 32767); }

// An angle of 0 walks along +z: the velocity is (0, 0, 0.4). The speed must be set before the
// call.
void aim_velocity(const actor& a, ambient_critter& c) {
    const f32 yaw = angle_to_radians(s32(a.angle_y & 0xFFFF));
    c.velocity[0] = wqSin(yaw) * c.speed;
    c.velocity[1] = 0.0f;
    c.velocity[2] = wqCos(yaw) * c.speed;
}

// Missing or short data gives -1, which init rejects like any other unknown kind.
s16 kind_of(const actor& a) {
    if (!a.spawn_data || a.spawn_data_size < sizeof(s16)) return -1;
    s16 k;
    std::memcpy(&k, a.spawn_data, sizeof k);
    return k;
}

void draw(const actor& a, const ambient_critter& c) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_y(s32(a.angle_y));
    if (c.kind == 1)
        model_draw_alt_lights(u32(c.frame));
    else
        model_draw(u32(c.frame));
    matrix_pop(1);
}

} // namespace

void ambient_critter_init(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    a.radius = critter_radius;
    a.target_index = -1;
    auto* c = static_cast<ambient_critter*>(task_alloc_block(sizeof(ambient_critter)));
    if (!c) {
        actor_kill(&a);
        return;
    }
    *c = {};
    a.class_block = c;   // left to the task heap, which goes with the scene
    c->kind = kind_of(a);
    c->speed = critter_speed;
    aim_velocity(a, *c);
    c->first_frame = ambient_critter_first_frame;
    c->last_frame = ambient_critter_last_frame;
    // A random start within the ten frames, 5108 to 5117, keeps critters spawned together from
    // stepping in unison.
    c->frame = s16(ambient_critter_first_frame + roll() % walk_frames);
    actor_focus_slot_take(&a);
    if (c->kind != 0 && c->kind != 1) {
        wqTrace("ambient critter: kind %d is not 0 or 1; it ends\n", c->kind);
        actor_kill(&a);
        return;
    }
    task->update = ambient_critter_run;
}

void ambient_critter_run(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    auto* c = static_cast<ambient_critter*>(a.class_block);
    if (!c) {
        actor_kill(&a);
        return;
    }
    if (c->state == 0) {
        a.pos[0] += c->velocity[0];
        a.pos[2] += c->velocity[2];
        if (++c->frame > c->last_frame) c->frame = c->first_frame;
        // One chance every 100 updates, first at age 99, with about 4 in 10 odds. Age also counts
        // during a pause, so a chance that falls in one is skipped.
        if (c->age % 100 == 99 && roll() % 10 < 4) {
            c->state = 1;
            c->frame = c->first_frame;
        }
    } else if (++c->pause_timer > ambient_critter_pause) {
        c->state = 0;
        c->pause_timer = 0;
        const s32 turn = (roll() & 0xFFF);
        // The difference of two rolls of 0 to 4095 turns it either way by at most 4095 of 65536
        // units, about 22 degrees, with small turns likelier. The mask wraps a negative sum: 0x10
        // - 0x20 becomes 0xFFF0.
        a.angle_y = u32(s32(a.angle_y) + turn - (roll() & 0xFFF)) & 0xFFFF;
        aim_velocity(a, *c);
    }
    draw(a, *c);
    if (++c->age > ambient_critter_life) actor_kill(&a);
}
