/*
 * Lays a row of planks and moves each one as its own task. The row's init checks its type data,
 * creates the planks with their break delays and ends itself. Each plank update then tests the two
 * ways to end, fits the plank to the wave surface, applies the loads or the bob, and draws. That
 * order matters, because the surface step rewrites centre_height and tilt, which the load step
 * adjusts and the draw reads. All planks share the load records, while sink and bob state live in
 * each plank's block.
 */
#include "floating_planks.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "scripted_props.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "wq_math.h"

// The plank updates only read these, so a weight presses until its writer sets it to 0 or a new
// row's init clears it.
float_load g_float_loads[float_load_count] = {};

namespace {

// Half extents of the sampled rectangle; sample_dz is also how far in z a load may be from a
// plank's centre and still press it.
constexpr f32 sample_dx = 20.0f, sample_dz = 5.0f;
// A full bob takes 65536 / 1024 = 64 frames. The step must divide 0x4000, or the phase would miss
// the exact values at which the swing decays.
constexpr u32 bob_step = 1024;
constexpr s32 splash_preset = 1;
constexpr f32 splash_scale = 0.7f;
constexpr s32 splash_shake = 6;

actor& actor_of(task_header* task) { return *reinterpret_cast<actor*>(task); }

s32 clamp_turn(s32 v) { return v < -float_plank_max_turn ? -float_plank_max_turn : v > float_plank_max_turn ? float_plank_max_turn : v; }

// The angle16 between a direction and the vertical, truncated to 16 bits.
s32 lean_of(const f32 v[3]) { return angle_from_radians(wqArcTan2(wqSqrt(v[0] * v[0] + v[2] * v[2]), v[1])); }

// Guards the axis rotations against a vector with almost no length, which has no direction to turn
// about.
bool axis_usable(const f32 a[3]) { return a[0] * a[0] + a[1] * a[1] + a[2] * a[2] > 1e-12f; }

void cross(const f32 a[3], const f32 b[3], f32 out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void plank_end(actor& a) {
    a.flags = (a.flags & ~actor_alive) | 0x80008000u;
    actor_kill(&a);
}

// Steps 4 and 5: float on the surface, lean toward it by at most 96 units a frame.
void float_on_surface(actor& a, float_plank_block& b) {
    // The corners run in order around the plank, so (i + 2) & 3 is the corner opposite i and the
    // other two are its neighbours.
    const f32 x = a.pos[0], z = a.pos[2];
    f32 p[4][3] = { { x + sample_dx, 0, z + sample_dz },
                    { x + sample_dx, 0, z - sample_dz },
                    { x - sample_dx, 0, z - sample_dz },
                    { x - sample_dx, 0, z + sample_dz } };
    f32 centre = 0.0f;
    for (auto& s : p) {
        s[1] = stage_wave_height(s) + float_plank_lift;
        centre += s[1];
    }
    centre *= 0.25f;
    b.centre_height = centre;
    // The plane goes through the three corners other than the highest, based at the one opposite
    // it. On flat water hi stays 3, and the edges (0, 0, -10) and (-40, 0, 0) or their like at
    // other corners give a normal pointing up.
    u32 hi = 3;
    for (const u32 i : { 0u, 1u, 2u })
        if (p[i][1] > p[hi][1]) hi = i;
    const f32* base = p[(hi + 2) & 3];
    const f32 e1[3] = { p[(hi + 3) & 3][0] - base[0], p[(hi + 3) & 3][1] - base[1], p[(hi + 3) & 3][2] - base[2] };
    const f32 e2[3] = { p[(hi + 1) & 3][0] - base[0], p[(hi + 1) & 3][1] - base[1], p[(hi + 1) & 3][2] - base[2] };
    f32 n_world[3], n[3];
    cross(e1, e2, n_world);
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    // The negated turns in the reverse of the order used below bring the world normal into the
    // plank's own frame, so tilt is the lean still left between plank and surface.
    matrix_rotate_y(-s32(a.angle_y));
    matrix_rotate_z(-s32(a.angle_z));
    matrix_rotate_x(-s32(a.angle_x));
    matrix_transform_vector(n_world, n);
    b.tilt = lean_of(n);
    if (b.tilt != 0) {
        // Exactly upside down the normal has no horizontal part to build an axis from, so x is
        // used.
        if (b.tilt == -32768) {
            b.tilt_axis[0] = 1.0f, b.tilt_axis[1] = 0.0f, b.tilt_axis[2] = 0.0f;
        } else {
            b.tilt_axis[0] = n[2], b.tilt_axis[1] = 0.0f, b.tilt_axis[2] = -n[0];
        }
        matrix_identity();
        matrix_rotate_x(s32(a.angle_x));
        matrix_rotate_z(s32(a.angle_z));
        matrix_rotate_y(s32(a.angle_y));
        // Only the stored angles are limited: with a tilt of 500 they turn by 96 this frame, while
        // b.tilt keeps 500 for the load step and the draw.
        if (axis_usable(b.tilt_axis)) matrix_rotate_axis(b.tilt_axis, clamp_turn(b.tilt));
        s32 ax, ay, az;
        math_matrix_to_angles_xzy(&ax, &ay, &az);
        a.angle_x = u32(ax) & 0xFFFF, a.angle_y = u32(ay) & 0xFFFF, a.angle_z = u32(az) & 0xFFFF;
        a.pos[1] = centre;
    }
    matrix_pop(1);
    a.pos[1] = centre;
}

// Steps 6 to 9: the loads press the plank; free of them it bobs with a decaying swing.
void loads_and_bob(actor& a, float_plank_block& b) {
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    // Starting from the tilt undone makes the loads' lean below a difference from the present
    // tilt.
    if (b.tilt != 0 && axis_usable(b.tilt_axis)) matrix_rotate_axis(b.tilt_axis, -b.tilt);
    const f32 x = a.pos[0], z = a.pos[2], y = b.centre_height;
    f32 total = 0.0f;
    for (const float_load& l : g_float_loads) {
        // Only z decides whether a load is on this plank; its x sets the lever arm, however far
        // out it is.
        if (l.weight == 0.0f || l.z < z - sample_dz || l.z > z + sample_dz) continue;
        const f32 dx = l.x - x, dy = l.y - y, dz = l.z - z;
        const f32 d = wqSqrt(dx * dx + dy * dy + dz * dz);
        const f32 axis[3] = { l.z - z, 0.0f, x - l.x };
        // Turn grows with weight and distance: weight 100 at distance 10 gives 655 units and adds
        // 0.5 to the target sink.
        const s32 turn = float_to_int(l.weight * 65536.0f * d / 100000.0f);
        if (turn != 0 && axis_usable(axis)) matrix_rotate_axis(axis, turn);
        total += l.weight / 200.0f;
    }
    if (total == 0.0f) {
        // On the frame the last load leaves, the swing starts from the sink reached so far and the
        // tilt the surface step has just set. The phase restarts at 0, where the cosine is 1, so
        // the sink carries on without a jump.
        if (b.pressed) {
            b.bob_depth = b.sink;
            b.bob_tilt = b.tilt;
            b.bob_phase = 0;
        }
        b.pressed = 0;
    } else {
        b.bob_depth = 0.0f;
        b.bob_tilt = 0;
        b.pressed = 1;
    }
    if (b.pressed) {
        const f32 up[3] = { 0.0f, 1.0f, 0.0f };
        f32 v[3];
        matrix_transform_vector(up, v);
        // A quarter of the lean is applied per frame, so a load tips the plank gradually.
        const s32 t = lean_of(v) / 4;
        const f32 v_axis[3] = { v[2], 0.0f, -v[0] };
        if (b.tilt != 0) {
            matrix_identity();
            if (axis_usable(b.tilt_axis)) matrix_rotate_axis(b.tilt_axis, b.tilt);
            if (t != 0 && axis_usable(v_axis)) matrix_rotate_axis(v_axis, t);
            f32 w[3];
            // Two turns about different axes are folded back into one angle and one horizontal
            // axis, the only form the block stores.
            matrix_transform_vector(up, w);
            b.tilt = lean_of(w);
            b.tilt_axis[0] = w[2], b.tilt_axis[1] = 0.0f, b.tilt_axis[2] = -w[0];
        } else {
            b.tilt = t;
            if (t != 0) std::memcpy(b.tilt_axis, v_axis, sizeof v_axis);
        }
        // Closes a quarter of the gap each frame: toward 0.5 from 0 the sink goes 0.125, then
        // 0.219.
        b.sink += (total - b.sink) * 0.25f;
    } else {
        b.bob_phase += bob_step;
        // True at phases 0x4000 and 0xC000, where the cosine crosses zero, so shrinking the swing
        // there does not show as a jump. A bob_tilt of 100 goes to 66, then 44, and integer
        // division brings it to 0 in the end.
        if ((b.bob_phase & 0x7FFF) == 0x4000) {
            b.bob_depth *= 0.7f;
            b.bob_tilt = b.bob_tilt * 2 / 3;
        }
        const f32 c = wqCos(angle_to_radians(s32(b.bob_phase & 0xFFFF)));
        // Once bob_tilt is 0 the surface lean is left as it is.
        if (b.bob_tilt != 0) b.tilt = float_to_int(c * f32(b.bob_tilt));
        if (b.bob_depth != 0.0f) b.sink = c * b.bob_depth;
    }
    matrix_pop(1);
}

void draw(actor& a, const float_plank_block& b) {
    if (!matrix_push(nullptr)) return;
    // Sink is taken off only here; pos[1] stays at the surface height.
    matrix_translate(a.pos[0], b.centre_height - b.sink, a.pos[2]);
    matrix_rotate_x(s32(a.angle_x));
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    if (b.tilt != 0 && axis_usable(b.tilt_axis)) matrix_rotate_axis(b.tilt_axis, b.tilt);
    model_draw(b.model);
    // Read before the pop, while the plank's transform is still on top of the stack, so matrix and
    // view_pos match what was drawn.
    matrix_get(a.matrix);
    a.view_pos[0] = a.matrix[12], a.view_pos[1] = a.matrix[13], a.view_pos[2] = a.matrix[14];
    matrix_pop(1);
    collide_register_body(&a);
}

} // namespace

// Null when the block could not be allocated; float_plank_run ends such a plank.
float_plank_block* float_plank_block_of(task_header* task) {
    return static_cast<float_plank_block*>(actor_of(task).class_block);
}

void float_row_init(task_header* task) {
    actor& row = actor_of(task);
    float_row_data d{};
    if (!row.spawn_data || row.spawn_data_size < sizeof d) {
        wqTrace("plank row: its type data is not in the event data; nothing made\n");
        actor_kill(&row);
        return;
    }
    std::memcpy(&d, row.spawn_data, sizeof d);
    // Checked before the loop because break_flag later indexes g_event_flags; -1 passes and a
    // count of 0 makes an empty row.
    if (d.behaviour != 0 || d.break_flag < -1 || d.break_flag >= s16(std::size(g_event_flags)) || d.count < 0) {
        wqTrace("plank row: behaviour %d, break flag %d or count %d is out of range; nothing made\n", d.behaviour,
                d.break_flag, d.count);
        actor_kill(&row);
        return;
    }
    s32 delay_sum = 0;
    // Counts down so that the far end breaks first. With count 6, steady 2 and break_step 10,
    // planks 5, 4 and 3 get delays 0, 10 and 20, and planks 2 to 0 get -1.
    for (s32 k = d.count - 1; k >= 0; --k) {
        task_header* t = task_create(float_plank_run, sizeof(actor));
        if (!t) break;   // the heap traced it
        task_clear_work(t);
        actor& p = actor_of(t);
        p.flags = row.flags;
        p.target_index = -1;
        p.focus_index = 255;
        for (u32 c = 0; c < 3; ++c) p.pos[c] = row.pos[c] + f32(k) * d.spacing[c];
        p.angle_x = row.angle_x, p.angle_y = row.angle_y, p.angle_z = row.angle_z;
        p.spawn_data = row.spawn_data;
        p.spawn_data_size = row.spawn_data_size;
        p.mesh_id = s32(d.mesh_id);
        auto* b = static_cast<float_plank_block*>(task_alloc_block(sizeof(float_plank_block)));
        if (!b) break;   // the plank's update finds no block and ends
        *b = {};
        task_attach_block(t, b);
        p.class_block = b;
        b->behaviour = scripted_prop_table[0];
        b->model = d.model;
        b->end_path = d.end_path;
        b->end_frame = d.end_frame;
        b->spare[0] = d.spare[0], b->spare[1] = d.spare[1];
        b->break_flag = d.break_flag;
        b->index = k;
        b->count = d.count;
        if (k > d.steady && d.break_flag >= 0) {
            b->break_delay = s16(delay_sum);
            delay_sum += d.break_step;
        } else {
            b->break_delay = -1;
        }
    }
    // Weights left from earlier would otherwise press the new planks at once.
    for (float_load& l : g_float_loads) l.weight = 0.0f;
    actor_kill(&row);
}

void float_plank_run(task_header* task) {
    actor& a = actor_of(task);
    float_plank_block* b = float_plank_block_of(task);
    if (!b) {
        actor_kill(&a);
        return;
    }
    // Matches one exact frame of the path, so a plank that does not update on that frame stays.
    if (g_camera_path_id == u32(s32(b->end_path)) && g_camera_path_frame == s32(b->end_frame)) {
        plank_end(a);
        return;
    }
    // The delay runs down only while the flag is up: a delay of 10 waits ten updates and breaks on
    // the eleventh.
    if (b->break_delay >= 0 && b->break_flag >= 0 && g_event_flags[u32(b->break_flag) & 0xFF]) {
        if (b->break_delay == 0) {
            // With count 6 this picks index 5, then 2: the first to break and every third after
            // it.
            if ((b->count - b->index) % 3 == 1) {
                prop_place place{};
                std::memcpy(place.pos, a.pos, sizeof place.pos);
                place.angle[1] = camera_displayed_yaw();
                prop_spawn_flipbook(place, splash_preset, splash_scale);
                g_screen_shake = splash_shake;
            }
            plank_end(a);
            return;
        }
        --b->break_delay;
    }
    if (b->behaviour) b->behaviour(task);
    float_on_surface(a, *b);
    loads_and_bob(a, *b);
    draw(a, *b);
}
