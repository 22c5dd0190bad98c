/*
 * Turns a request for a hit or blast effect into a task that plays a run of consecutive models at
 * one fixed place. The public spawns work out place, yaw and scale, and a shared private function
 * adds the model run and base scale from a table. From then on flipbook_run reads only its own
 * task, so the effect does not follow the prop it came from.
 */
#include "flipbook_effects.h"

#include "camera_slots.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree_table.h"
#include "prop_record.h"
#include "prop_services.h"
#include "typing_records.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Indexed by the flipbook kinds, so the rows must stay in that enum's order. Row 1 shows 2364 to
// 2384, 21 frames, since its start is advanced before the first draw; row 3 shows 2351 to 2362, 12
// frames.
struct flipbook_row {
    s32 start;        // the model before the first shown (the explosion's first shown)
    s32 last;
    f32 scale;
};
constexpr flipbook_row rows[] = {
    { s32(prop_spark_run.first), s32(prop_spark_run.first + prop_spark_run.count - 1), 1.5f },
    { 2363, 2384, 1.0f },
    { s32(prop_blast_run.first), s32(prop_blast_run.first + prop_blast_run.count - 1), 1.5f },
    { 2351, 2362, 8.0f },
};

void spawn(u8 kind, const f32 position[3], s32 angle, f32 scale_factor) {
    task_header* task = task_create(flipbook_run, sizeof(flipbook_task));
    // With no task the effect is dropped and the caller is not told.
    if (!task) return;
    task_clear_work(task);
    flipbook_task& f = *reinterpret_cast<flipbook_task*>(task);
    for (u32 c = 0; c < 3; ++c) f.position[c] = position[c];
    f.angle = angle;
    f.kind = kind;
    f.model = rows[kind].start;
    f.last_model = rows[kind].last;
    f.scale = rows[kind].scale * scale_factor;
}

} // namespace

bool flipbook_aim_point(u32 player, f32 depth, f32 world_z, f32 out[3]) {
    if (player > 1) {
        wqTrace("flipbook: no player %u\n", player);
        return false;
    }
    const player_record& r = g_players[player];
    const f32 f = g_focal_scale;
    // Undoes the perspective divide: an aim of 100 at focal scale 400 and depth 40 gives -10 on
    // that axis.
    const f32 view[3] = { -r.aim_x * depth / f, -r.aim_y * depth / f, depth };
    const f32* world = g_camera_slots[g_camera_index % camera_slot_count].world;
    for (u32 c = 0; c < 3; ++c) out[c] = view[0] * world[c] + view[1] * world[4 + c] + view[2] * world[8 + c] + world[12 + c];
    out[2] = world_z;
    return true;
}

void flipbook_run(task_header* task) {
    flipbook_task& f = *reinterpret_cast<flipbook_task*>(task);
    if (f.kind != flipbook_explosion) ++f.model;
    if (matrix_push(nullptr)) {
        matrix_translate(f.position[0], f.position[1], f.position[2]);
        if (f.kind == flipbook_spark || f.kind == flipbook_flash) matrix_clear_rotation();
        else matrix_rotate_y(f.angle);
        matrix_scale(f.scale, f.scale, f.scale);
        model_draw(u32(f.model));
        matrix_pop(1);
    }
    if (f.kind == flipbook_explosion) ++f.model;
    // Both tests end the task once last_model has had its frame: the explosion is already one past
    // it here, the others are still on it. A failed matrix push skips the draw but not this count,
    // so the effect still ends on time.
    if (f.kind == flipbook_explosion ? f.model > f.last_model : f.model >= f.last_model) task_end_current();
}

void spark_spawn(u32 player, f32 depth, f32 world_z, f32 scale) {
    f32 at[3];
    if (flipbook_aim_point(player, depth, world_z, at)) spawn(flipbook_spark, at, 0, scale);
}

void spark_spawn_at_aim(u32 player, const prop_record* p, f32 scale) {
    if (p) spark_spawn(player, p->head.view_pos[2], p->position[2], scale);
}

void flash_spawn_at_aim(u32 player, const prop_record* p) {
    f32 at[3];
    if (p && flipbook_aim_point(player, p->head.view_pos[2], p->position[2], at)) spawn(flipbook_flash, at, 0, 1.0f);
}

void blast_spawn(const prop_record* p) {
    if (!p) return;
    const s32 yaw = wqRand(0, 32767);
    spawn(flipbook_blast, p->position, yaw, 1.0f);
}

void explosion_spawn(f32 x, f32 y, f32 z) {
    const f32 at[3] = { x, y, z };
    spawn(flipbook_explosion, at, g_camera_slots[g_camera_index % camera_slot_count].pose.angle[1], 1.0f);
}
