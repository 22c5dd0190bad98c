// The juggling ball (behaviour 9 of the prop behaviour table): waits for event flag 0xF1, then
// falls; every shot throws it up again, pushes it sideways by where it was hit, spins it and
// speeds the game up. It lands at the ground and leaves its hit count in g_defeat_count.
#include "juggle_ball.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "drill_mode.h"
#include "player_records.h"
#include "scripted_props.h"
#include "sound_cues.h"
#include "spawn_commands.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

f32 g_juggle_speed = 0.3f;
f32 g_juggle_speed_step = 0.015f;
s32 g_juggle_hits = 0;

namespace {

constexpr u32 start_flag = 0xF1;
constexpr f32 ball_radius = 3.0f;
constexpr f32 gravity = -0.027222222f;
constexpr f32 throw_speed = 1.2f;
constexpr f32 fall_limit = -1.8f;
// Angles count 65536 to a turn, so this is 22.5 degrees a frame.
constexpr s32 spin_limit = 4096;
constexpr s32 limit_heading = 4096;
constexpr s32 end_frames = 20;
constexpr u32 cue_hit = 0x1116a9;
constexpr u32 ball_word_class = 0x20000a04;
constexpr s32 time_limits[] = { 1200, 1500, 1800, 2400, 3000 };

enum : u16 { step_start = 0, step_wait = 1, step_air = 2, step_landed = 4 };

// Lives in the prop's sub_block, zeroed when juggle_ball_run allocates it. The axis and the two
// limit points are in world space; heading is the ball's first direction from the camera, against
// which later sideways drift is measured.
struct juggle_block {
    s32 spin;
    f32 axis[3];
    s32 heading;
    f32 left[3];
    f32 right[3];
    s32 aloft;
    s32 time_limit;
    s32 end_left;
};

s32 rand_mod(s32 m) { return wqRand(0, 32767) % m; }

const camera_slot& cam() { return camera_displayed_slot(); }

// Treats the vector as a row, so the matrix rows are its axes and elements 12..14 its translation,
// which is left out here. The input is copied first, so in and out may be the same array.
void apply_vector(const f32 m[16], const f32 in[3], f32 out[3]) {
    const f32 x = in[0], y = in[1], z = in[2];
    for (u32 c = 0; c < 3; ++c) out[c] = x * m[c] + y * m[4 + c] + z * m[8 + c];
}
void apply_point(const f32 m[16], const f32 in[3], f32 out[3]) {
    apply_vector(m, in, out);
    for (u32 c = 0; c < 3; ++c) out[c] += m[12 + c];
}
void cross(const f32 a[3], const f32 b[3], f32 out[3]) {
    const f32 r[3] = { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
    std::memcpy(out, r, sizeof r);
}
f32 length(const f32 v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
// Written as a negated test so that a NaN length fails too; on false the vector is left as it was.
bool normalise(f32 v[3]) {
    const f32 l = length(v);
    if (!(l > 0.0f)) return false;
    v[0] /= l, v[1] /= l, v[2] /= l;
    return true;
}

// The vector turned by an angle about an axis (no turn about an axis of no length).
void turn_about(const f32 axis[3], s32 angle, const f32 in[3], f32 out[3]) {
    // Copied up front so that both early returns hand back the vector unturned.
    std::memcpy(out, in, 3 * sizeof(f32));
    if (length(axis) <= 0.0f || !matrix_push(nullptr)) return;
    matrix_identity();
    matrix_rotate_axis(axis, angle);
    f32 m[16];
    matrix_get(m);
    matrix_pop(1);
    apply_vector(m, in, out);
}

// The direction on the ground from the displayed camera to the point, wrapped to -32768..32767.
s32 heading_of(f32 x, f32 z) {
    const f32* w = cam().world;
    return s32(s16(u16(u32(angle_from_radians(std::atan2(x - w[12], z - w[14]))))));
}
// Wrapping keeps the difference the short way round: from 32000 to -32000 it is 1536, not -64000.
s32 heading_diff(s32 now, s32 start) { return s32(s16(u16(u32(now - start)))); }

// The word child is made in the three listed scenes alone, and a failed allocation is only traced.
// The ball takes its target slot in either case.
void word_target_for_ball(actor& a) {
    if (g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &a.task)) {
            task_clear_work(child);
            a.task.owner = actor_tag_word_target;
            a.word_class = ball_word_class;
        } else {
            wqTrace("juggling ball: no room for its word\n");
        }
    }
    target_slot_add(&a);
}

// Fixes the limits and the first throw while the ball still waits. The limit points are found in
// view space, where sideways is the x axis, and then carried back to the world.
void start(actor& a, scripted_prop_block& b, juggle_block& j) {
    a.radius = ball_radius;
    j.heading = heading_of(a.pos[0], a.pos[2]);
    f32 view[3];
    apply_point(cam().view, a.pos, view);
    // The tangent of 22.5 degrees is about 0.414, so at a depth of 20 the limits lie about 8.28 to
    // either side of the ball.
    const f32 h = std::tan(3.14159265f / 8.0f) * view[2];
    const f32 left[3] = { view[0] - h, view[1], view[2] }, right[3] = { view[0] + h, view[1], view[2] };
    apply_point(cam().world, left, j.left);
    apply_point(cam().world, right, j.right);
    // Both draws can be 0; normalise then leaves a zero axis, which fly checks for before it turns
    // the ball.
    const f32 ax[3] = { f32(rand_mod(101) - 50), f32(rand_mod(101) - 50), 0.0f };
    apply_vector(cam().world, ax, j.axis);
    normalise(j.axis);
    j.spin = 3072;
    const f32 side[3] = { f32(rand_mod(201) - 100) * 0.001f, 0.0f, 0.0f };
    apply_vector(cam().world, side, a.vel);
    a.vel[1] = throw_speed;
    j.aloft = 0;
    const s32 group = g_spawn_group;
    j.time_limit = group >= 0 && group < s32(std::size(time_limits)) ? time_limits[group] : time_limits[0];
    b.step = step_wait;
}

void wait(actor& a, scripted_prop_block& b) {
    if (!g_event_flags[start_flag]) return;
    // Drops hits taken while waiting, so that the first frame in the air doesn't count one as a
    // throw.
    a.flags &= ~(actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame);
    a.accel[1] = gravity;
    b.step = step_air;
    word_target_for_ball(a);
    g_juggle_speed = 0.3f;
    g_juggle_hits = 0;
    g_juggle_speed_step = 0.015f;
}

// The two spins combined into one: how a vector across both axes ends up turned by both.
void combine_spin(juggle_block& j, const f32 axis[3], s32 amount) {
    // A ball at rest simply takes the new spin; its old axis means nothing.
    if (j.spin == 0) {
        std::memcpy(j.axis, axis, sizeof j.axis);
        j.spin = amount;
        return;
    }
    f32 c[3];
    // A vector at right angles to both axes, so both turns move it fully.
    cross(j.axis, axis, c);
    if (!normalise(c)) {
        // Parallel axes have no cross product, so this takes another vector at right angles to the
        // axis: (0, 0, 1) gives (1, -1, 0).
        const f32 across[3] = { axis[2] - axis[1], axis[0] - axis[2], axis[1] - axis[0] };
        std::memcpy(c, across, sizeof c);
        if (!normalise(c)) return;   // (1, 1, 1)-like axes: nothing across them to turn
    }
    f32 p[3], q[3], r[3];
    turn_about(j.axis, j.spin, c, p);
    turn_about(axis, amount, c, q);
    // Adds the two displacements, p - c and q - c, to c. Equal spins of less than 60 degrees about
    // opposite axes leave r along c, so the angle comes out 0 and the ball stops turning.
    for (u32 k = 0; k < 3; ++k) r[k] = p[k] + q[k] - c[k];
    j.spin = math_angle_between_vectors(c[0], c[1], c[2], r[0], r[1], r[2]);
    if (j.spin != 0) cross(c, r, j.axis);
}

// Turns one shot into a new spin, sideways push and upward throw, then speeds up time. It runs
// before the frame's movement, so the throw takes effect at once.
void hit(actor& a, juggle_block& j) {
    // The count doesn't include this shot yet: the first ten shots pass 100, the next thirty 200,
    // the next forty 300.
    word_source_choose(-1, g_juggle_hits < 10 ? 100 : g_juggle_hits < 40 ? 200 : g_juggle_hits < 80 ? 300 : 400);
    // If both players hit in the same frame, player 0's aim is used.
    const player_record& shooter = g_players[(a.flags & actor_hit_player0) ? 0 : 1];
    const f32 k = a.view_pos[2] != 0.0f ? std::fabs(g_focal_scale / a.view_pos[2]) : 0.0f;
    // Dividing by k brings the screen aim to the ball's depth, so d runs from the point aimed at
    // to the ball's centre and pushes the ball away from the shot.
    const f32 d[2] = { a.view_pos[0] - (k > 0.0f ? shooter.aim_x / k : 0.0f),
                       a.view_pos[1] - (k > 0.0f ? shooter.aim_y / k : 0.0f) };
    const f32 across[3] = { d[1], -d[0], 0.0f };
    f32 axis[3];
    apply_vector(cam().world, across, axis);
    if (normalise(axis)) {
        // The spin grows with the distance from the centre: a shot 1.5 off a ball of radius 3 adds
        // 2048, one at the rim 4096. A dead-centre shot has no axis and leaves the spin alone.
        const s32 amount = s32(std::sqrt(d[0] * d[0] + d[1] * d[1]) * 4096.0f / ball_radius);
        combine_spin(j, axis, amount);
    }
    const s32 hd = heading_diff(heading_of(a.pos[0], a.pos[2]), j.heading);
    f32 kick;
    // A ball already past its limit isn't pushed further out: the kick is replaced by a fixed one
    // back towards the middle. Otherwise d[0] = 1.5 gives 0.25, give or take 0.01.
    if (hd < -limit_heading && d[0] > 0.0f) kick = -0.1f;
    else if (hd > limit_heading && d[0] < 0.0f) kick = 0.1f;
    else kick = d[0] / 6.0f + f32(rand_mod(3) - 1) * 0.01f;
    const f32 side[3] = { kick, 0.0f, 0.0f };
    apply_vector(cam().world, side, a.vel);
    // Set after apply_vector, which writes all three components, so a tilted camera can't change
    // the height of the throw.
    a.vel[1] = throw_speed;
    // Where it would come down: past 22.5 degrees to one side it is aimed at that side's limit.
    if (a.accel[1] < 0.0f) {
        // The time to come back to the height of the hit, 2.4 / 0.0272 or about 88 units. The ball
        // returns at -1.2, so fall_limit doesn't upset the estimate.
        const f32 t = 2.0f * throw_speed / -a.accel[1];
        const s32 land = heading_diff(heading_of(a.pos[0] + t * a.vel[0], a.pos[2] + t * a.vel[2]), j.heading);
        const f32* limit = nullptr;
        if (kick > 0.0f && land < -limit_heading) limit = j.left;
        else if (kick <= 0.0f && land > limit_heading) limit = j.right;
        if (limit) a.vel[0] = (limit[0] - a.pos[0]) / t, a.vel[2] = (limit[2] - a.pos[2]) / t;
    }
    sound_play_cue(cue_hit);
    // Without this the same shot would count again on the next frame.
    a.flags &= ~(actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame);
    ++g_juggle_hits;
    // The step shrinks before it is added, so the tenth hit already adds 0.01: 0.3 + 9 * 0.015 +
    // 0.01 = 0.445.
    if (g_juggle_hits == 10) g_juggle_speed_step = 0.01f;
    else if (g_juggle_hits == 15) g_juggle_speed_step = 0.008f;
    else if (g_juggle_hits == 20) g_juggle_speed_step = 0.004f;
    else if (g_juggle_hits == 25) g_juggle_speed_step = 0.002f;
    g_juggle_speed += g_juggle_speed_step;
}

void fly(actor& a, scripted_prop_block& b, juggle_block& j) {
    if (a.flags & actor_hit_this_frame) hit(a, j);
    if (j.spin != 0 && matrix_push(nullptr)) {
        if (j.spin > spin_limit) j.spin = spin_limit;
        // The spin goes on the stack ahead of the old angles and the product is read back as
        // angles, so the actor's three angles carry the whole orientation from frame to frame.
        matrix_identity();
        if (length(j.axis) > 0.0f) matrix_rotate_axis(j.axis, j.spin);
        matrix_rotate_x(s32(a.angle_x));
        matrix_rotate_z(s32(a.angle_z));
        matrix_rotate_y(s32(a.angle_y));
        s32 x, y, z;
        math_matrix_to_angles_xzy(&x, &y, &z);
        matrix_pop(1);
        a.angle_x = u32(x) & 0xFFFF, a.angle_y = u32(y) & 0xFFFF, a.angle_z = u32(z) & 0xFFFF;
    }
    // The frame's share of time, 0.315 before the first hit. Movement and gravity use the same k,
    // so a faster game keeps the shape of the arc.
    const f32 k = g_juggle_speed_step + g_juggle_speed;
    for (u32 c = 0; c < 3; ++c) a.pos[c] += a.vel[c] * k;
    a.vel[1] += a.accel[1] * k;
    if (a.vel[1] < fall_limit) a.vel[1] = fall_limit;
    if (a.pos[1] <= g_ground_height) {
        g_lesson_result = 1;
        j.end_left = end_frames;
        b.step = step_landed;
        a.word_class = (a.word_class | word_class_word_off) & ~word_class_always_active;
        target_release_word(&a);
    }
    ++j.aloft;
}

} // namespace

// Runs the ball's steps once a frame. The first call goes through start straight into wait, so a
// flag already set has the ball in the air on the next frame.
void juggle_ball_run(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) return;
    if (!b->sub_block) {
        b->sub_block = task_alloc_block(sizeof(juggle_block));
        if (!b->sub_block) {
            wqTrace("juggling ball: no room for its block; it ends\n");
            actor_kill(&a);
            return;
        }
        *static_cast<juggle_block*>(b->sub_block) = {};
    }
    juggle_block& j = *static_cast<juggle_block*>(b->sub_block);
    switch (b->step) {
    case step_start:
        start(a, *b, j);
        [[fallthrough]];
    case step_wait: wait(a, *b); break;
    case step_air: fly(a, *b, j); break;
    default:
        // The landed ball stays in view for 19 more frames and ends on the twentieth, when its hit
        // count is handed over.
        if (--j.end_left <= 0) {
            g_defeat_count = u16(g_juggle_hits);
            actor_kill(&a);
            return;
        }
        break;
    }
    std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
    actor_focus_list_add(&a);
    minigame_draw_time_value(j.aloft);   // its time aloft, counting up at the top of the screen
    apply_point(cam().view, a.pos, a.prev_view_pos);
}
