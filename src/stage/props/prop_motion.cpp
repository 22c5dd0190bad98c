// The motion patterns many props share: the spring swing, the bob, the shake and the tipping
// about a hull point.
#include <cstring>

#include "matrix_transforms.h"
#include "prop_record.h"
#include "wq_math.h"

namespace {

constexpr u32 contact_points_max = 128;   // the contact point is a byte

// Wraps a 64-bit sum to an angle word, as 32-bit angle arithmetic does.
s32 wrap(s64 v) { return s32(u32(u64(v))); }

} // namespace

// Works on a pushed matrix set to identity, so the result is the rotation alone and the pop brings
// back the caller's matrix. On false, out is not written.
bool prop_turn_matrix(const s32 angles[3], prop_turn_order order, f32 out[16]) {
    if (!matrix_push(nullptr)) return false;
    matrix_identity();
    prop_rotate(angles, order);
    matrix_get(out);
    matrix_pop(1);
    return true;
}

// Hull points are in thousandths of a unit, so 1500 is 1.5. The point is taken as a row vector,
// and the matrix's translation is left out.
void prop_turn_point(const f32 turn[16], const s16 point[3], f32 out[3]) {
    const f32 x = f32(point[0]) / 1000.0f, y = f32(point[1]) / 1000.0f, z = f32(point[2]) / 1000.0f;
    for (u32 c = 0; c < 3; ++c) out[c] = x * turn[c] + y * turn[4 + c] + z * turn[8 + c];
}

void prop_rotate(const s32 angles[3], prop_turn_order order) {
    if (order == prop_turn_yzx) {
        matrix_rotate_y(angles[1]);
        matrix_rotate_z(angles[2]);
    } else {
        matrix_rotate_z(angles[2]);
        matrix_rotate_y(angles[1]);
    }
    matrix_rotate_x(angles[0]);
}

// A zero divisor leaves both values alone. The angle moves by the new velocity: angle 0, velocity
// 320, divisor 32 and step_divisor 2 give velocity 310 and angle 155.
void prop_spring_step(s32* angle, s32* velocity, s32 divisor, s32 step_divisor) {
    if (divisor == 0 || step_divisor == 0) return;
    // In 64 bits: a swing near a whole turn must not overflow the sum.
    const s64 v = s64(*velocity) - (s64(*angle) + s64(*velocity)) / divisor;
    *velocity = wrap(v);
    *angle = wrap(s64(*angle) + s64(*velocity) / step_divisor);
}

bool prop_bob_step(s32* phase, s32 speed, f32 base, f32 amplitude, f32* y) {
    *y = base + amplitude * wqSin(angle_to_radians(*phase));
    *phase = prop_angle_add(*phase, speed);
    // True only when the advanced phase lands exactly on a whole turn: from 0, a speed of 0x400
    // does so every 64 calls, while a speed that steps over 0 gives no signal on that turn.
    return (u32(*phase) & 0xFFFFu) == 0;
}

f32 prop_shake_offset(f32 strength, s32 range, s32 centre) {
    if (!(strength > 0.01f)) return 0.0f;
    // Range 100, centre 50 and strength 2 give -1.0 to 0.98. Without a positive range nothing is
    // drawn and the offset is constant.
    const s32 r = range > 0 ? wqRand(0, 32767) % range : 0;
    return f32(r - centre) / 100.0f * strength;
}

bool prop_tip_find_contact(prop_record* p, const s16 (*points)[3], u32 count, f32 floor, f32 margin,
                           prop_turn_order order) {
    f32 turn[16];
    if (!points || !prop_turn_matrix(p->angles, order, turn)) return false;
    if (count > contact_points_max) count = contact_points_max;
    for (u32 i = 0; i < count; ++i) {
        f32 o[3];
        prop_turn_point(turn, points[i], o);
        if (!(p->position[1] + o[1] < floor - margin)) continue;
        // The first point in table order is taken, not the deepest. The pivot is put at floor
        // height, so placing the prop lifts a point that was 0.2 under the floor by that 0.2.
        p->contact_point = s8(i);
        p->scale[0] = p->position[0] + o[0];
        p->scale[1] = floor;
        p->scale[2] = p->position[2] + o[2];
        p->state = prop_contact_pivoting;
        return true;
    }
    return false;
}

void prop_tip_place_about_pivot(prop_record* p, const s16 point[3], prop_turn_order order) {
    if (!matrix_push(nullptr)) return;
    f32 place[16];
    matrix_identity();
    matrix_translate(p->scale[0], p->scale[1], p->scale[2]);
    prop_rotate(p->angles, order);
    // This moves the hull point to the origin, so the turn leaves it fixed and it ends exactly on
    // the pivot.
    matrix_translate(-f32(point[0]) / 1000.0f, -f32(point[1]) / 1000.0f, -f32(point[2]) / 1000.0f);
    matrix_get(place);
    matrix_pop(1);
    // Elements 12 to 14 are the translation, so the position follows from the pivot and the
    // angles.
    std::memcpy(p->position, place + 12, sizeof p->position);
    if (!matrix_push(nullptr)) return;
    matrix_multiply(place);
    // Combined with the caller's current matrix, so drawing can push it as it is. If this second
    // push fails, the position is new but world_matrix keeps its old value.
    matrix_get(p->world_matrix);
    matrix_pop(1);
}
