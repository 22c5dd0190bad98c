/*
 * Rewrites vertices directly in a model's loaded bytes. Both edits hand model_vertex_walk a part
 * callback, a vertex callback and a context on the caller's stack, and both finish in
 * surface_shimmer_vertex, which adds to the texture coordinates already there, so shifts carry
 * over from frame to frame.
 */
#include "surface_effects.h"

#include <cstring>

#include "float_to_int.h"
#include "matrix_transforms.h"
#include "model_data.h"
#include "model_vertex_walk.h"
#include "wq_math.h"

namespace {

f32 sin16(s32 a) { return wqSin(angle_to_radians(s32(u32(a) & 0xFFFFu))); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(s32(u32(a) & 0xFFFFu))); }
// The coordinate truncated toward zero to a 16-bit integer, as the shimmer's angle reads it.
s32 short_of(f32 v) { return s32(s16(u16(u32(float_to_int(v)) & 0xFFFFu))); }

void mark_part(model_part_header* part, void*) { part->pass[2] |= 0x2000u; }

struct ripple { s32 phase; u32 b; };
void ripple_vertex(model_vertex* v, void* context) {
    const ripple& r = *static_cast<const ripple*>(context);
    const f32 dx = v->x - water_centre_x, dz = v->z - water_centre_z;
    // The height is computed afresh from x, z and the phase and stays within 0.1 of water_height,
    // so it does not drift.
    v->y = sin16(float_to_int((dx * dx + dz * dz) * 400.0f + f32(r.phase))) * 0.1f + water_height;
    surface_shimmer_vertex(*v, r.b, 0.0004f);
}

struct shimmer { bool all; u32 b; u32 moved; };
void shimmer_vertex(model_vertex* v, void* context) {
    shimmer& s = *static_cast<shimmer*>(context);
    if (!s.all && !(v->z <= shimmer_far_z)) return;
    surface_shimmer_vertex(*v, s.b, 0.00075f);
    ++s.moved;
}

} // namespace

f32 surface_marked(f32 v) {
    u32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits |= 1u;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void surface_shimmer_vertex(model_vertex& v, u32 b, f32 amount) {
    // Each count of b adds 384 units, about 171 counts to a turn. The sums are unsigned so that a
    // large count wraps instead of overflowing.
    const u32 t = 384u * b;
    v.u += sin16(s32(u32(short_of(v.x) * 600) + t)) * amount;
    v.v = surface_marked(v.v + cos16(s32(u32(short_of(v.z) * 600) + t)) * amount);
}

u32 water_ripple_model(u8* data, u32 size, s32 phase, u32 b) {
    ripple r{ phase, b };
    return model_vertex_walk(data, size, { mark_part, ripple_vertex, &r });
}

u32 shimmer_model_edit(u8* data, u32 size, bool all_vertices, u32 b) {
    shimmer s{ all_vertices, b, 0 };
    model_vertex_walk(data, size, { mark_part, shimmer_vertex, &s });
    return s.moved;
}
