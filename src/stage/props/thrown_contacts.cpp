// The thrown object's contacts: the rod on the ground (push-out, bounce, spin from the touching
// end, tipping toward lying flat, rolling) and the bounce off a head.
#include <cmath>
#include <cstring>

#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_meshes.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "screen_tests.h"
#include "thrown_object.h"
#include "thrown_object_math.h"

namespace {

constexpr f32 damp_along = 1.0f - 0.105f;
constexpr f32 bounce = -0.3f;
constexpr f32 rest_speed = 0.02f;
constexpr s32 tip_threshold = 256;

void sub(const f32 a[3], const f32 b[3], f32 out[3]) {
    for (u32 c = 0; c < 3; ++c) out[c] = a[c] - b[c];
}
// Built in r first, so out may be the same array as a or b.
void cross(const f32 a[3], const f32 b[3], f32 out[3]) {
    const f32 r[3] = { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
    std::memcpy(out, r, sizeof r);
}
f32 length(const f32 v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A turn about an axis of no length is no turn (the engine's would scale by the cosine).
void rotate_about(const f32 axis[3], s32 angle) {
    if (length(axis) > 0.0f) matrix_rotate_axis(axis, angle);
}

// The inverse of the object's turn (Z, Y, X by its angles).
void object_unturn(const actor& a, f32 out[16]) {
    thrown_build_turn(out, -s32(a.angle_x), -s32(a.angle_y), -s32(a.angle_z), thrown_order_xyz);
}

} // namespace

// Treats the object as three spheres: centre_radius in the middle and end_radius at each end,
// half_length along its x axis. A return of 0 means no contact or a failed matrix push and leaves
// the object unchanged; 1 means a contact was resolved into its position, velocity and spin.
s32 thrown_ground_contact(thrown_object* o) {
    actor& a = o->prop.head;
    const thrown_kind& k = thrown_kinds[o->kind < thrown_kind_count ? o->kind : 0];
    const f32 rc = k.centre_radius, re = k.end_radius, half = k.half_length;

    // 1-2. The ground under the object and its frame.
    f32 ground = stage_ground_height(a.pos[0], a.pos[1] + 100.0f, a.pos[2]);
    u32 code = g_segment_hit;
    f32 n[3] = { 0.0f, 1.0f, 0.0f };
    if (code == 5 || code == 55) {
        ground = g_ground_height;
        code = 0;
    } else if (code != 0) {
        std::memcpy(n, g_collision_hit.normal, sizeof n);
        const f32 nl = length(n);
        if (nl > 0.0f) n[0] /= nl, n[1] /= nl, n[2] /= nl;
        else n[0] = 0.0f, n[1] = 1.0f, n[2] = 0.0f;
    }
    f32 frame[16], unframe[16];
    if (!matrix_push(nullptr)) return 0;
    matrix_identity();
    matrix_translate(a.pos[0], ground, a.pos[2]);
    // Yaws toward the normal's horizontal direction, then leans by its angle from vertical, so the
    // frame's y axis lies along the normal. With the origin on the ground under the object, a y
    // value in this frame is a height above the ground plane.
    if (code != 0) {
        matrix_rotate_y(angle_from_radians(std::atan2(n[0], n[2])));
        matrix_rotate_x(math_angle_between_vectors(n[0], n[1], n[2], 0.0f, 1.0f, 0.0f));
    }
    matrix_get(frame);
    matrix_pop(1);
    std::memcpy(unframe, frame, sizeof unframe);
    matrix_invert(unframe);

    // 3. The rod's ends now and after this frame's spin.
    f32 e0[16], e1[16];
    if (!matrix_push(nullptr)) return 0;
    matrix_identity();
    matrix_translate(a.pos[0], ground, a.pos[2]);
    matrix_translate(0.0f, a.pos[1] - ground, 0.0f);
    thrown_rotate_zyx(a);
    matrix_get(e0);
    // Turns the matrix only; the object's angles do not change. The difference between e1 and e0
    // is each end's movement over one frame, which step 10 uses as its speed.
    rotate_about(o->spin_axis, o->steps[2]);
    matrix_get(e1);
    matrix_pop(1);
    const f32 end_a[3] = { half, 0.0f, 0.0f }, end_b[3] = { -half, 0.0f, 0.0f };
    f32 wa[3], wb[3], wa1[3], wb1[3], spin_a[3], spin_b[3];
    thrown_apply_point(e0, end_a, wa);
    thrown_apply_point(e0, end_b, wb);
    thrown_apply_point(e1, end_a, wa1);
    thrown_apply_point(e1, end_b, wb1);
    sub(wa1, wa, spin_a);
    sub(wb1, wb, spin_b);

    // 4-5. Into the ground frame; the lowest point of each sphere.
    f32 gp[3], ga[3], gb[3], rod[3];
    thrown_apply_point(unframe, a.pos, gp);
    thrown_apply_point(unframe, wa, ga);
    thrown_apply_point(unframe, wb, gb);
    sub(ga, gb, rod);
    s32 psi, rho;
    math_vector_to_angles_yz(rod[0], rod[1], rod[2], &psi, &rho);
    f32 rod_turn[16];
    thrown_build_turn(rod_turn, 0, psi, rho, thrown_order_yzx);
    auto lowest = [&](const f32 centre[3], f32 radius, f32 out[3]) {
        const f32 down[3] = { 0.0f, -radius, 0.0f };
        f32 d[3];
        thrown_apply_vector(rod_turn, down, d);
        for (u32 c = 0; c < 3; ++c) out[c] = centre[c] + d[c];
    };
    f32 pc[3], ac[3], bc[3];
    lowest(gp, rc, pc);
    lowest(ga, re, ac);
    lowest(gb, re, bc);

    // 6-7. Which sphere touches.
    const bool b_lower = bc[1] <= ac[1];
    const f32* end_low = b_lower ? bc : ac;
    const bool centre = pc[1] <= end_low[1];
    const f32* contact = centre ? pc : end_low;
    const f32 lever = b_lower ? -half : half;
    const f32* end_spin = b_lower ? spin_b : spin_a;
    if (contact[1] > 0.0f) return 0;

    // 8. Out of the ground along the frame's up axis.
    const f32 depth = -contact[1];
    for (u32 c = 0; c < 3; ++c) a.pos[c] += frame[4 + c] * depth;

    // 9. Damped and bounced in the ground frame.
    f32 gv[3];
    thrown_apply_vector(unframe, a.vel, gv);
    // A ground-frame velocity of (1, -2, 0) becomes (0.895, 0.6, 0). Working in that frame makes
    // the bounce follow the slope's normal.
    gv[0] *= damp_along, gv[2] *= damp_along, gv[1] *= bounce;
    thrown_apply_vector(frame, gv, a.vel);
    if (std::fabs(a.vel[1]) < rest_speed) a.vel[1] = 0.0f;

    // 10. The spin the contact gives.
    f32 unturn[16];
    object_unturn(a, unturn);
    if (!centre) {
        f32 w[3];
        thrown_apply_vector(unframe, end_spin, w);
        if (w[1] < 0.0f) w[1] *= bounce;
        for (u32 c = 0; c < 3; ++c) w[c] += gv[c];
        f32 ww[3], lw[3];
        thrown_apply_vector(frame, w, ww);
        thrown_apply_vector(unturn, ww, lw);
        // The cross product of the arm (lever, 0, 0) with the end's speed lw, hence no x part;
        // turning about the rod's own length is left to steps[0].
        o->spin_axis[0] = 0.0f, o->spin_axis[1] = -lever * lw[2], o->spin_axis[2] = lever * lw[1];
        o->steps[0] = s32(f32(o->steps[0]) * 0.99f);
        // The angle by which that speed swings the end about the centre in one frame. With half 1
        // and a speed of 0.1 across the rod it is about 1040 units, reduced to about 1013.
        const s32 t = angle_from_radians(std::atan2(std::sqrt(lw[1] * lw[1] + lw[2] * lw[2]), half));
        o->steps[2] = s32(f32(t) * 0.975f);
    } else {
        o->steps[0] = s32(f32(o->steps[0]) * 0.99f);
        o->steps[2] = s32(f32(o->steps[2]) * 0.85f);
    }

    // 11. Tipping toward lying flat while one end is off the ground.
    if (ac[1] > 0.0f || bc[1] > 0.0f) {
        // contact was measured before the push-out and may lie below the ground, so its height is
        // replaced by 0.
        const f32 ground_point[3] = { contact[0], 0.0f, contact[2] };
        f32 cw[3], rel[3], u[3], r[3];
        thrown_apply_point(frame, ground_point, cw);
        sub(a.pos, cw, rel);
        const f32 up[3] = { 0.0f, 1.0f, 0.0f };
        thrown_apply_vector(unturn, up, u);
        thrown_apply_vector(unturn, rel, r);
        f32 tip_axis[3];
        cross(u, r, tip_axis);
        // The angle between world up and the arm from the contact to the centre, both taken into
        // the object's frame because spin_axis is kept there.
        const s32 theta = math_angle_between_vectors(u[0], u[1], u[2], r[0], r[1], r[2]);
        if (theta > tip_threshold && matrix_push(nullptr)) {
            // A lean of 8192, an eighth of a turn, tips by 32 units; past the threshold the
            // division gives at least 1. A positive turn about this axis leans the arm further
            // from up, and a centre contact reverses it.
            const s32 turn = (centre ? -1 : 1) * (theta / 256);
            matrix_identity();
            rotate_about(o->spin_axis, o->steps[2]);
            rotate_about(tip_axis, turn);
            f32 m[16], d[3];
            matrix_get(m);
            matrix_pop(1);
            const f32 x_axis[3] = { 1.0f, 0.0f, 0.0f };
            thrown_apply_vector(m, x_axis, d);
            // Folds spin and tip into one turn: the x axis crossed with where it lands, by the
            // angle between them. If it does not move, the new axis has no length and rotate_about
            // leaves the matrix alone.
            o->spin_axis[0] = 0.0f, o->spin_axis[1] = -d[2], o->spin_axis[2] = d[1];
            o->steps[2] = math_angle_between_vectors(1.0f, 0.0f, 0.0f, d[0], d[1], d[2]);
        }
    }

    // 12. Rolling along the ground.
    const f32 radius = centre ? rc : re;
    // The cosine fades the roll out as the rod stands up. A level rod with radius 2 and steps[0]
    // at 1024 moves 1024 * 2 / 32768 = 0.0625 across its length.
    const f32 s = std::cos(angle_to_radians(rho)) * f32(o->steps[0]) * radius / 32768.0f;
    const f32 roll[3] = { 0.0f, 0.0f, s };
    f32 r1[3], r2[3];
    thrown_apply_vector(rod_turn, roll, r1);
    thrown_apply_vector(frame, r1, r2);
    for (u32 c = 0; c < 3; ++c) a.pos[c] += r2[c];
    return 1;
}

s32 thrown_head_contact(thrown_object* o, const f32 head_centre[3], f32 head_radius) {
    actor& a = o->prop.head;
    // Cleared first, so a miss leaves a zero pivot and not that of an earlier hit.
    o->pivot[0] = o->pivot[1] = o->pivot[2] = 0.0f;
    const f32 reach = a.height + head_radius;
    if (!(reach > 0.0f)) return 0;
    f32 gap[3];
    sub(a.view_pos, head_centre, gap);
    if (!(length(gap) < reach)) return 0;
    const camera_slot& cam = camera_displayed_slot();
    f32 prev_view[3], p1[3], p2[3];
    // The previous position goes through the current camera, so both ends of the tested segment
    // share one view space and camera movement is not mistaken for the object's.
    thrown_apply_point(cam.view, o->prev_world, prev_view);
    if (math_line_sphere_intersect(reach, head_centre, prev_view, a.view_pos, p1, p2) == 0) return 0;
    f32 d1[3], d2[3];
    sub(p1, prev_view, d1);
    sub(p2, prev_view, d2);
    // The crossing nearer the previous position is where the object entered.
    const f32* contact = length(d1) < length(d2) ? p1 : p2;
    f32 contact_world[3], head_world[3], dir[3];
    thrown_apply_point(cam.world, contact, contact_world);
    thrown_apply_point(cam.world, head_centre, head_world);
    std::memcpy(a.pos, contact_world, sizeof a.pos);
    sub(head_world, contact_world, dir);
    s32 pitch, yaw;
    math_vector_to_angles_yx(dir[0], dir[1], dir[2], &pitch, &yaw);

    // The velocity damped across (0.8) and along (0.7) the contact direction.
    f32 into[16], back[16], v[3];
    // If either push fails the hit is still reported, with the position already moved but velocity
    // and spin unchanged.
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(yaw);
        matrix_rotate_x(pitch);
        matrix_get(back);
        matrix_pop(1);
    } else {
        return 1;
    }
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_x(-pitch);
        matrix_rotate_y(-yaw);
        matrix_get(into);
        matrix_pop(1);
    } else {
        return 1;
    }
    thrown_apply_vector(into, a.vel, v);
    v[0] *= 0.8f, v[1] *= 0.8f, v[2] *= 0.7f;
    thrown_apply_vector(back, v, a.vel);

    // The spin: a turn of 512 about the axis across the object's length and the contact.
    f32 unturn[16], u[3], c[3], axis[3], axis2[3];
    object_unturn(a, unturn);
    const f32 x_axis[3] = { 1.0f, 0.0f, 0.0f };
    thrown_apply_vector(unturn, x_axis, u);
    thrown_apply_vector(unturn, dir, c);
    cross(u, c, axis);
    thrown_apply_vector(unturn, axis, axis2);
    if (matrix_push(nullptr)) {
        matrix_identity();
        thrown_rotate_zyx(a);
        rotate_about(axis2, 512);
        s32 x, y, z;
        math_matrix_to_angles_zyx(&x, &y, &z);
        matrix_pop(1);
        // Signed 16-bit differences take the short way round: from 65500 to 100 is 136, not
        // -65400.
        o->steps[0] = s32(s16(u16(u32(x) - a.angle_x)));
        o->steps[1] = s32(s16(u16(u32(y) - a.angle_y)));
        o->steps[2] = s32(s16(u16(u32(z) - a.angle_z)));
    }

    // The pivot between the object and the head, in the object's frame.
    const f32 wo = a.height / reach, wh = head_radius / reach;
    f32 pv[3], pw[3], rel[3];
    for (u32 k = 0; k < 3; ++k) pv[k] = wo * head_centre[k] + wh * contact[k];
    thrown_apply_point(cam.world, pv, pw);
    sub(pw, a.pos, rel);
    thrown_apply_vector(unturn, rel, o->pivot);
    return 1;
}
