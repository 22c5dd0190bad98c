/*
 * Throws the pieces of a broken box outward and draws them until their time is up. The spawn step
 * turns each row of the piece table into a world position and angles by way of the prop's saved
 * matrix, then gives it a random speed and spin. From then on the task works from its own copy
 * alone, without the prop: each run moves the pieces first and draws them afterwards.
 */
#include "debris.h"

#include "angle_math.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_view_camera.h"
#include "wq_kernel.h"
#include "wq_math.h"

// A row's place in the table also sets the way its piece flies in debris_spawn, so reordering rows
// changes the burst.
const debris_piece g_debris_pieces[debris_piece_count] = {
    { { 327, 7540, 1391 }, { 0, 1681, 32768 }, 6847, 6886 },
    { { 759, 7540, -322 }, { 32768, 4185, 0 }, 6854, 6893 },
    { { -327, 7540, -1391 }, { 0, 22892, 0 }, 6855, 6894 },
    { { 1530, 6538, 2111 }, { 57718, 64037, 21723 }, 6858, 6897 },
    { { 2207, 3446, 1756 }, { 55032, 57434, 23474 }, 6859, 6898 },
    { { -1493, 6538, 2138 }, { 12520, 25008, 56083 }, 6860, 6899 },
    { { 2283, 5025, -335 }, { 104, 60682, 16337 }, 6848, 6887 },
    { { 1377, 5025, -1852 }, { 8865, 62197, 12797 }, 6849, 6888 },
    { { 295, 5025, -2289 }, { 49235, 65494, 21237 }, 6850, 6889 },
    { { -1852, 5025, -1377 }, { 24079, 3398, 12853 }, 6851, 6890 },
    { { -2283, 5025, 335 }, { 104, 27914, 49198 }, 6852, 6891 },
    { { 322, -4, 759 }, { 0, 64706, 32768 }, 6853, 6892 },
    { { -2060, 1934, 1508 }, { 8224, 641, 18803 }, 6861, 6900 },
    { { -290, 2862, 2878 }, { 48009, 63761, 22662 }, 6857, 6896 },
    { { 469, 6283, 2598 }, { 51113, 1669, 25123 }, 6856, 6895 },
};

namespace {

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }

// A piece's outward speed along one axis: 0.1 to 0.3.
f32 outward_speed() { return f32(wqRand(0, 32767) % 21) / 100.0f + 0.1f; }

} // namespace

void debris_spawn(const prop_record* p) {
    if (!p) return;
    task_header* task = task_create(debris_run, sizeof(debris_task));
    if (!task) return;
    task_clear_work(task);
    debris_task& d = *reinterpret_cast<debris_task*>(task);
    d.variant = p->variant;
    d.model_set = u8(p->anim.tree);
    // The prop's saved matrix holds the view it was drawn with: undoing the view leaves the
    // world placement the pieces start from.
    if (!matrix_push(nullptr)) {   // no room to place the pieces: the task ends unseen
        d.counter = debris_frames;
        return;
    }
    matrix_invert(nullptr);
    matrix_multiply(p->world_matrix);
    for (u32 i = 0; i < debris_piece_count; ++i) {
        const debris_piece& piece = g_debris_pieces[i];
        if (matrix_push(nullptr)) {
            matrix_translate(f32(piece.offset[0]) / 1000.0f, f32(piece.offset[1]) / 1000.0f, f32(piece.offset[2]) / 1000.0f);
            matrix_rotate_z(piece.angles[2]);
            matrix_rotate_y(piece.angles[1]);
            matrix_rotate_x(piece.angles[0]);
            matrix_get_position(d.positions[i]);
            s32 x = 0, y = 0, z = 0;
            // Reads the box's turn and the piece's own turn back as one set of angles, in the Z,
            // Y, X order that debris_run applies when it rebuilds the matrix.
            math_matrix_to_angles_zyx(&x, &y, &z);
            d.angles[i][0] = s16(x), d.angles[i][1] = s16(y), d.angles[i][2] = s16(z);
            matrix_pop(1);
        }
        // Steps of a sixteenth of a turn: piece 4 gets 16384, a quarter turn, and flies along +x.
        // The two axes draw separate speeds, so the other headings vary a little.
        const s32 direction = s32(i) * 4096;
        const f32 s1 = outward_speed(), s2 = outward_speed();
        d.velocities[i][0] = sin16(direction) * s1;
        // With gravity taken off before each move, a piece climbs for 14 frames, about 6.9 units,
        // before it sinks.
        d.velocities[i][1] = 1.0f;
        d.velocities[i][2] = cos16(direction) * s2;
        for (u32 axis = 0; axis < 3; ++axis) d.spins[axis][i] = wqRand(0, 32767) % 2049 - 1024;
    }
    matrix_pop(1);
}

void debris_run(task_header* task) {
    debris_task& d = *reinterpret_cast<debris_task*>(task);
    if (d.counter >= debris_frames) task_end_current();
    ++d.counter;
    const f32 floor = g_ground_height + debris_ground_lift;
    for (u32 i = 0; i < debris_piece_count; ++i) {
        f32* v = d.velocities[i];
        f32* p = d.positions[i];
        v[1] -= debris_gravity;
        for (u32 c = 0; c < 3; ++c) p[c] += v[c];
        // Wraps at 16 bits: 32000 turned by 1000 is stored as -32536, which is the same angle as
        // 33000.
        for (u32 axis = 0; axis < 3; ++axis) d.angles[i][axis] = s16(u16(u32(u16(d.angles[i][axis])) + u32(d.spins[axis][i])));
        // Putting the piece back on the floor keeps the next frame from flipping its speed again.
        // A fall at -1.0 leaves at 0.8; the sideways speed is never slowed.
        if (p[1] < floor && d.variant != prop_variant_no_bounce) {
            p[1] = floor;
            v[1] = debris_bounce * v[1];
        }
    }
    // Drawing has its own loop, so a full matrix stack costs only the picture: the pieces have
    // already moved.
    for (u32 i = 0; i < debris_piece_count; ++i) {
        if (!matrix_push(nullptr)) return;
        matrix_translate(d.positions[i][0], d.positions[i][1], d.positions[i][2]);
        matrix_rotate_z(d.angles[i][2]);
        matrix_rotate_y(d.angles[i][1]);
        matrix_rotate_x(d.angles[i][0]);
        model_draw(d.model_set == 0 ? g_debris_pieces[i].model_a : g_debris_pieces[i].model_b);
        matrix_pop(1);
    }
}
