// The route character and the players' shots: a shot costs the shooter a life at once and
// turns the script to its hit script; the death cry and the hit marker.
#include <cstring>

#include "actor_record.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "player_records.h"
#include "route_character.h"
#include "route_character_parts.h"
#include "route_control.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "typing_records.h"
#include "wq_math.h"
#include "zombie_bits.h"

namespace {

constexpr u32 hit_bits = actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame;
constexpr u32 look_back = 6;
constexpr u32 death_cry_stub_cue = 0x1100a0;

// The hit marker: where the shot struck and how large it shows; it lives 60 frames.
struct hit_marker {
    task_header task;
    f32 pos[3];
    f32 size;
    s32 age;
};

void hit_marker_run(task_header* task) {
    hit_marker* m = reinterpret_cast<hit_marker*>(task);
    if (++m->age >= route_char_marker_frames) task_end_current();
}

s32 shooter_of(u32 flags) {
    if (flags & actor_hit_player0) return 0;
    if (flags & actor_hit_player1) return 1;
    return wqRand(0, 0x7fff) % 2;
}

// What a shot and a death have in common: the script turns to its hit script, once.
void turn_to_hit_script(actor* a, route_control& c) {
    c.wait_timer = -1;
    c.target_kind = route_target_none;
    c.sound_list = nullptr;
    c.cue_delay = 0;
    const route_cmd* script = c.hit_script_alive ? c.hit_script_alive : c.hit_script;
    c.hit_script = nullptr;
    c.hit_script_alive = nullptr;
    c.jump = nullptr;
    route_run(a, script);
    route_char_death_cry(a, c);
    if (c.look_mode != 0) c.look_mode = look_back;
    if (g_game_mode == 3) g_mode3_result = 2;
}

} // namespace

void route_bone_world(const actor* a, s32 bone, f32 out[3]) {
    if (bone < 0 || u32(bone) >= actor_bone_count) {
        std::memcpy(out, a->pos, 3 * sizeof(f32));
        return;
    }
    zombie_view_to_world(&a->parts[bone].bone_matrix[12], out);
}

f32 route_char_marker_size(f32 z) {
    if (z >= -20.0f) return z / -20.0f;
    if (z < -50.0f) return z / -50.0f;
    return 1.0f;
}

void route_char_hit_marker(const f32 world[3]) {
    task_header* t = task_create(hit_marker_run, sizeof(hit_marker));
    if (!t) return;   // the task heap traced it
    hit_marker* m = reinterpret_cast<hit_marker*>(t);
    std::memcpy(m->pos, world, sizeof m->pos);
    const f32* v = g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0].view;
    const f32 z = world[0] * v[2] + world[1] * v[6] + world[2] * v[10] + v[14];
    m->size = route_char_marker_size(z);
    m->age = 0;
}

u32 route_char_death_cue(s32 t, u32 voice_set) {
    switch (voice_set) {
    case 0: return 0x2000001a;
    case 1: return 0x20000012;
    case 2: return 0x2000000b;
    case 3: return 0x20000011;
    case 4: return 0x2000000d;
    default: break;
    }
    if (t == 36 || t == 37 || t == 46 || (t >= 49 && t <= 51)) return 0x2000001a;
    if (t >= 38 && t <= 44) return 0x2000000b;
    if (t == 33 || t == 34) return 0x20000011;
    if (t == 32 || t == 35 || t == 45) return 0x2000000d;
    return 0x20000012;
}

void route_char_death_cry(actor* a, const route_control& c) {
    sound_play_stub(2, death_cry_stub_cue, 0);
    sound_play_cue(route_char_death_cue(a->model.model_type, c.voice_set));
}

void route_char_take_shots(actor* a, route_control& c) {
    if (!c.hit_script || g_view_kind != 2) {
        a->flags &= ~hit_bits;
        return;
    }
    const u32 hit = a->flags & hit_bits;
    a->flags &= ~hit_bits;
    if (!(a->flags & actor_killed)) {
        if (!hit) return;
        f32 at[3];
        route_bone_world(a, c.hit_bone, at);
        const s32 shooter = shooter_of(hit);
        // Forced through invulnerability, and no invulnerability frames of its own.
        player_take_hit_simple(shooter, 0, 0, 1, -1);
        ++g_players[shooter].prop_shots;
        route_char_hit_marker(at);
        a->flags |= actor_killed;
    }
    turn_to_hit_script(a, c);
}
