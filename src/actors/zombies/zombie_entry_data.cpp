/*
 * Gives the scripted entry states their parameters and the small actions they share. The typed
 * readers all go through read_or, which checks the range and copies the bytes, so a state can ask
 * for an offset without knowing the data's size. The other helpers act on the actor passed in and
 * on shared globals. One of these, g_player_targeted, is set when a victim is picked here and is
 * not cleared here, so the calling state has to give the claim back.
 */
#include "zombie_entry_data.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "stage_services.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_ground.h"
#include "zombie_tables.h"
#include "zombie_victim.h"

namespace {
constexpr s16 state_walk_distance = 15;
constexpr s32 motion_rise = 186;
constexpr u32 impact_heavy = 0x62;

// The value at `at`, or the fallback when its bytes do not lie wholly inside the data.
template <class T>
T read_or(const actor* a, u32 at, T fallback) {
    // The offset is compared with the size first, so the unsigned subtraction cannot wrap. With 10
    // bytes of data, offset 8 leaves 2: enough for a half, while a word gets the fallback.
    if (!a || !a->spawn_data || at > a->spawn_data_size || a->spawn_data_size - at < sizeof(T)) return fallback;
    T v;
    // Copied because the offset need not be aligned for T.
    std::memcpy(&v, a->spawn_data + at, sizeof v);
    return v;
}
} // namespace

u32 zombie_data_word_or(const actor* a, u32 at, u32 fallback) { return read_or<u32>(a, at, fallback); }

u32 zombie_data_uword(const actor* a, u32 at) { return read_or<u32>(a, at, 0); }

s32 zombie_data_word(const actor* a, u32 at) { return s32(zombie_data_uword(a, at)); }

f32 zombie_data_f32(const actor* a, u32 at) {
    const u32 w = zombie_data_uword(a, at);
    f32 f;
    // Takes the word's bits as a float, not its number.
    std::memcpy(&f, &w, 4);
    return std::isfinite(f) ? f : 0.0f;
}

u16 zombie_data_uhalf(const actor* a, u32 at) { return read_or<u16>(a, at, 0); }

// The same bits read as signed: 0xFFFF gives -1.
s16 zombie_data_half(const actor* a, u32 at) { return s16(zombie_data_uhalf(a, at)); }

u8 zombie_data_ubyte(const actor* a, u32 at) { return read_or<u8>(a, at, 0); }

s8 zombie_data_byte(const actor* a, u32 at) { return s8(zombie_data_ubyte(a, at)); }

s16 zombie_next_state(const actor* a) { return zombie_data_byte(a, 3); }

s32 zombie_tick(s32& count) {
    // Lowering the smallest value would overflow, which is undefined for a signed integer.
    if (count > INT32_MIN) --count;
    return count;
}

void zombie_next_or_walk(actor* a, u32 distance_at) {
    const s16 next = zombie_next_state(a);
    if (next == state_walk_distance) {
        // This word is a whole number, unlike the float parameters: 12 gives 12.0.
        a->walk_distance = f32(zombie_data_uword(a, distance_at));
        a->state = state_walk_distance;
        // Set by hand to skip the walking state's step 0, so the distance has to be in place
        // already.
        a->step = 1;
        return;
    }
    actor_set_state(a, next);
}

bool zombie_path_reached(s32 f) { return g_camera_path_frame == f || g_camera_slots[2].frame == f; }

// Gives the flag's stored value. Compare the result and do not test it for truth, since the -1 for
// a bad number counts as true.
s32 zombie_event_flag(s64 n) {
    if (n < 0 || u64(n) >= sizeof g_event_flags) return -1;
    return g_event_flags[n];
}

s32 zombie_frame_in(s32 motion, u32 r) {
    const s32 n = motion_frame_count(motion);
    // The test for n > 0 keeps the remainder from dividing by zero. With 50 frames, r = 130 gives
    // frame 30.
    return n > 0 ? s32(r % u32(n)) : 0;
}

bool zombie_at_motion_end(const actor* a) {
    return a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1;
}

void zombie_pose(actor* a, s32 motion) {
    if ((a->flags & actor_hit_reaction) || a->model.motion_id == motion) return;
    motion_set(a->model, motion);
}

void zombie_entry_walk(actor* a, bool side_step) {
    // The side step is chosen even when the 0x8000000 flag is set.
    const u32 entry = side_step                    ? zombie_motion_side_step
                      : (a->flags & 0x8000000) ? zombie_motion_walk_alt
                                               : zombie_motion_walk;
    const s32 walk = zombie_motion_of(a, entry);
    zombie_motion_play(a, walk, zombie_frame_in(walk, zombie_rand()), 5);
}

void zombie_hide(actor* a, u32 flags) {
    model_set_bone_flag_all(a->model, 0);
    a->flags |= flags;
    a->model.model_flags &= ~1u;
}

void zombie_show(actor* a) {
    model_set_bone_flag_all(a->model, 1);
    a->model.model_flags |= 1u;
    // Clears this fixed set whatever zombie_hide was given, so other flags passed there must be
    // cleared by the caller.
    a->flags &= ~0x90100u;   // shown: part damage, focus and shadow again
}

s32 zombie_pick_staged_victim(actor* a, s32 wanted) {
    const auto free_player = [](s32 p) {
        // The range test comes first because p indexes g_player_targeted.
        return (p == 0 || p == 1) && g_zombie_view_checks.camera_check(p) && !g_player_targeted[p];
    };
    s32 v = wanted == -1 ? s32(zombie_rand() & 1) : wanted;
    if (!free_player(v)) {
        // Just 0 and 1 have a stand-by: a wanted player of 2 ends as none, not as player 0 or 1.
        if (v == 0 && free_player(1)) v = 1;
        else if (v == 1 && free_player(0)) v = 0;
        else v = -1;
    }
    a->victim = s8(v);
    if (v >= 0) g_player_targeted[v] = 1;
    return v;
}

void zombie_entry_impact(const f32 at[3], u32 kind) {
    effect_impact_request r{};
    std::memcpy(r.position, at, sizeof r.position);
    r.scale[0] = impact_scale_auto;
    r.kind = kind;
    r.facing = 1;
    effect_spawn_impact_direct(&r);
}

namespace {
// The ground 1.5 in front of the zombie (it looks along its local -z).
void impact_in_front(const actor* a) {
    const f32 ahead[3] = { 0.0f, 0.0f, -1.5f };
    // Starts as the unturned offset, so a failed push still leaves a point 1.5 away.
    f32 turned[3] = { 0.0f, 0.0f, -1.5f };
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(s32(a->angle_y));
        matrix_transform_vector(ahead, turned);
        matrix_pop(1);
    }
    f32 at[3] = { a->pos[0] + turned[0], 0.0f, a->pos[2] + turned[2] };
    // The probe starts 20 above the zombie's own height, since the ground ahead may be higher.
    at[1] = g_zombie_ground_probe(at[0], a->pos[1] + 20.0f, at[2]).height;
    zombie_entry_impact(at, impact_heavy);
}

void ripples_under(const actor* a) {
    ripple_place place{};
    place.pos[0] = a->pos[0];
    place.pos[1] = g_zombie_ground_probe(a->pos[0], a->pos[1] + 20.0f, a->pos[2]).height;
    place.pos[2] = a->pos[2];
    place.scale = 1.0f;
    ripple_spawn(place);
    place.scale = 0.6f;
    ripple_spawn(place);
}
} // namespace

void zombie_rise_effects(const actor* a) {
    const s32 frame = a->model.motion_frame;
    // Exact frames are compared, so this belongs in a call made once for each motion frame: a
    // skipped frame loses its effect and a repeated one doubles it.
    if (a->model.motion_id != motion_rise || (frame != 21 && frame != 27)) return;
    if (frame == 27) ripples_under(a);
    impact_in_front(a);
}
