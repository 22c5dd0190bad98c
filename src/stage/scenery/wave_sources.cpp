#include "wave_list.h"

#include <cstddef>
#include <cstring>

#include "actor_record.h"
#include "float_to_int.h"
#include "spawn_record.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr f32 angle_to_radians = 6.2831854820251465f / 65536.0f;

struct wave_kind {
    task_update_fn run;
    wave_value_fn value;
};
constexpr wave_kind kinds[wave_kind_count] = {
    { wave_planar_run, wave_planar_value },
    { wave_ripple_run, wave_ripple_value },
};

wave_source& source_of(task_header* task) { return *reinterpret_cast<wave_source*>(task); }

f32 radians(s32 angle) { return f32(angle) * angle_to_radians; }

// cos of the angle16 of trunc(u x 65536 / wavelength).
f32 wave_cos(f32 u, f32 wavelength) {
    const s32 a = float_to_int(u * 65536.0f / wavelength) & 0xFFFF;
    return wqCos(radians(a));
}

// The source kind is the placement's spawn value; the compact spawn keeps no copy of it, but its
// type data pointer is always the record's byte 36, so the record lies right before it.
s32 spawn_value_of(const actor& a) {
    if (!a.spawn_data) return -1;
    u16 v;
    std::memcpy(&v, a.spawn_data - spawn_type_data_offset + offsetof(spawn_record, spawn_value), sizeof v);
    return s32(v);
}

// The first update of every source: its value function and parameters, and it starts counting.
void first_update(wave_source& s, u32 kind) {
    if (s.step != 0) return;
    s.value = kinds[kind].value;
    s.amplitude = s.params[0];
    s.wavelength = s.params[1];
    s.speed = s.params[2];
    if (s.list) ++s.list->started;
    s.step = 1;
}

} // namespace

void wave_source_add(task_header* task) {
    const actor& a = *reinterpret_cast<actor*>(task);
    const s32 kind = spawn_value_of(a);
    if (kind < 0 || u32(kind) >= wave_kind_count) {
        wqTrace("wave source: kind %d is outside the kind table; nothing made\n", kind);
        task_end_current();
        return;
    }
    // Before the stage's list is made (its object placed later) the source waits for it.
    wave_list* list = g_wave_list;
    if (!list) return;
    for (u32 i = 0; i < wave_source_slots; ++i) {
        if (list->used & (1u << i)) continue;
        task_header* t = task_create(kinds[kind].run, sizeof(wave_source));
        if (!t) return;   // the heap traced it; try again next frame
        task_clear_work(t);
        wave_source& s = source_of(t);
        std::memcpy(s.pos, a.pos, sizeof s.pos);
        s.angle[0] = s32(a.angle_x);
        s.angle[1] = s32(a.angle_y);
        s.angle[2] = s32(a.angle_z);
        s.slot = s32(i);
        s.list = list;
        // A short record gives zeros for what does not lie in the event data.
        const u32 n = a.spawn_data ? (a.spawn_data_size < sizeof s.params ? a.spawn_data_size : u32(sizeof s.params)) : 0;
        if (n) std::memcpy(s.params, a.spawn_data, n);
        list->source[i] = &s;
        list->used |= 1u << i;
        task_end_current();
        return;
    }
    // All eight slots hold a source: none ever frees, so this object waits, trying each frame.
}

void wave_planar_run(task_header* task) {
    wave_source& s = source_of(task);
    first_update(s, 0);
    s.pos[0] += s.speed;
}

void wave_ripple_run(task_header* task) {
    wave_source& s = source_of(task);
    first_update(s, 1);
    const f32 yaw = radians(s.angle[1]);
    s.pos[0] += wqSin(yaw) * s.speed;
    s.pos[2] += wqCos(yaw) * s.speed;
}

f32 wave_planar_value(const wave_source& s, const f32 point[3]) {
    if (s.wavelength == 0.0f) return 0.0f;   // data gave no wavelength: no wave, not a division by 0
    const f32 yaw = radians(s.angle[1]);
    const f32 c = wqCos(yaw);
    // Within 60 degrees of the z axis the wave runs along z, otherwise along x.
    const f32 u = (c > 0.5f || c < -0.5f ? c * point[2] : wqSin(yaw) * point[0]) + s.pos[0];
    return s.amplitude * wave_cos(u, s.wavelength);
}

f32 wave_ripple_value(const wave_source& s, const f32 point[3]) {
    if (s.wavelength == 0.0f) return 0.0f;
    const f32 dx = point[0] - s.pos[0];
    const f32 dz = point[2] - s.pos[2];
    const f32 d = wqSqrt(dx * dx + dz * dz);
    f32 f = 1.0f - d / wave_ripple_reach;
    if (!(f > 0.0f)) f = 0.0f;
    return s.amplitude * wave_cos(d, s.wavelength) * f;
}
