// Route scripts as typed records. A script is an array of route_cmd in segments: a segment
// starts with route_op::segment (its flags say when the character goes on) and holds the
// commands up to the next segment or the end marker. Operands are typed fields; points, items,
// weighted lists, sound lists and other scripts are pointers to const data compiled into the
// game. A native command is named by route_native and mapped by the interpreter to its own
// routine: no function pointer ever comes from a script.
//
// The builders below make a script read like one:
//     constexpr route_cmd k_script[] = { seg(route_wait_signal), motion(702, -1), end() };
#pragma once

#include "route_control.h"
#include "wq_types.h"

enum class route_op : u8 {
    motion = 0,            // a motion, b loops
    motion_from = 1,       // a motion, b loops, c start frame
    frame_limit = 2,       // a
    blend = 3,             // a frames
    wait_frame = 4,        // a frame
    target = 5,            // point, or a = -1 (the camera) / another negative value (opposite); reach
    target_ref = 6,        // point
    target_angle = 7,      // a angle16
    angle_y = 8,           // a angle16
    wait_timer = 9,        // a frames
    enemy_limit = 10,
    companion_limit = 11,
    count_limit = 12,
    camera_wait = 13,      // a path id, b frame
    hit_script = 14,       // script (null clears)
    hit_script_alive = 15, // script
    native = 16,           // native, f[] its operands
    skip = 17,             // a segments
    end_countdown = 18,    // a frames
    item_add = 19,         // item, bits = release flags
    item_add_chosen = 20,  // bits = release flags
    item_choose = 21,      // weights
    height = 22,           // f[0] height, a frames
    hit_pos_mode = 23,     // a
    place = 24,            // place
    route_choice = 25,     // a
    companion_order = 26,  // a state, b how many
    stage_phase = 27,      // a
    event_flag = 28,       // a flag index
    caption = 29,          // a caption
    jump = 30,             // script
    jump_long = 31,        // script (the original's second word has no typed field)
    wait_flag = 32,        // a flag index
    cue = 33,              // a cue, b frames
    sound_list = 34,       // sounds (null: none)
    look = 35,             // a mode
    look_at = 36,          // a mode, point
    face = 37,             // a frames, b set
    move = 38,             // point (null: the camera), a frames
    scale = 39,            // f[0]
    hit_bone = 40,         // a bone
    actor_flags = 41,      // bits
    voice_set = 42,        // a set
    phase = 43,            // a value, phase[4] the words kept for the companions
    segment = 44,          // bits = segment flags
    end = 45,              // nothing runs after it
};
constexpr u32 route_op_count = 46;

// The native commands of route_op::native.
enum class route_native : u8 {
    none = 0,              // the hook becomes the empty routine
    fall = 1,              // no operands
    carry_companions = 2,  // no operands
    rise = 3,              // f[0] rise per frame
    walk_local = 4,        // f[0..2] velocity in the character's own frame
};
constexpr u32 route_native_count = 5;

struct route_point {
    f32 v[3];
};

// {cue, frames} pairs ended by a cue of -1.
struct route_sound {
    s32 cue;
    s32 frames;
};
constexpr s32 route_sound_end = -1;

// Command 24's record: position and angle16 angles x, y, z.
struct route_place {
    f32 pos[3];
    u32 angle[3];
};

// What an item does each frame while carried.
enum class route_item_hook : u8 {
    none = 0,
    reward_life = 1,       // on release: an extra life for the reward player
    release = 2,           // on release: no reward, the item's models are freed
};

constexpr u32 route_hit_kind_count = 6;   // rows of the per-model-type item offsets

// A carried item: the bone it is held at, its model and kind (the kind names one extra model),
// its angles (angle16 x, z, y), its hook and, per hit kind, offset x, y, z and scale.
struct route_item {
    s32 bone;
    s32 model;
    s32 kind;
    u32 angle[3];
    route_item_hook hook;
    f32 offset[route_hit_kind_count][4];
};

// {weight, item} pairs ended by a weight of -1.
struct route_weighted {
    s32 weight;
    const route_item* item;
};
constexpr s32 route_weight_end = -1;

struct route_cmd {
    route_op op = route_op::end;
    route_native native = route_native::none;
    s32 a = 0, b = 0, c = 0;
    u32 bits = 0;
    f32 f[3] = { 0.0f, 0.0f, 0.0f };
    const route_point* point = nullptr;
    const route_cmd* script = nullptr;
    const route_item* item = nullptr;
    const route_weighted* weights = nullptr;
    const route_sound* sounds = nullptr;
    const route_place* place = nullptr;
    s32 phase[4] = { 0, 0, 0, 0 };
};

// Builders.
namespace route {

constexpr route_cmd op_a(route_op op, s32 a, s32 b = 0, s32 c = 0) {
    route_cmd r;
    r.op = op;
    r.a = a;
    r.b = b;
    r.c = c;
    return r;
}
constexpr route_cmd seg(u32 flags) {
    route_cmd r;
    r.op = route_op::segment;
    r.bits = flags;
    return r;
}
constexpr route_cmd end() { return route_cmd{}; }
constexpr route_cmd motion(s32 id, s32 loops) { return op_a(route_op::motion, id, loops); }
constexpr route_cmd motion_from(s32 id, s32 loops, s32 frame) { return op_a(route_op::motion_from, id, loops, frame); }
constexpr route_cmd frame_limit(s32 frame) { return op_a(route_op::frame_limit, frame); }
constexpr route_cmd blend(s32 frames) { return op_a(route_op::blend, frames); }
constexpr route_cmd wait_frame(s32 frame) { return op_a(route_op::wait_frame, frame); }
constexpr route_cmd target(const route_point& p, f32 reach) {
    route_cmd r = op_a(route_op::target, 0);
    r.point = &p;
    r.f[0] = reach;
    return r;
}
// kind -1: the camera; another negative value: the point opposite the camera.
constexpr route_cmd target_view(s32 kind, f32 reach) {
    route_cmd r = op_a(route_op::target, kind < 0 ? kind : -1);
    r.f[0] = reach;
    return r;
}
constexpr route_cmd target_ref(const route_point& p) {
    route_cmd r = op_a(route_op::target_ref, 0);
    r.point = &p;
    return r;
}
constexpr route_cmd target_angle(u32 angle) { return op_a(route_op::target_angle, s32(angle)); }
constexpr route_cmd angle_y(u32 angle) { return op_a(route_op::angle_y, s32(angle)); }
constexpr route_cmd wait_timer(s32 frames) { return op_a(route_op::wait_timer, frames); }
constexpr route_cmd enemy_limit(s32 n) { return op_a(route_op::enemy_limit, n); }
constexpr route_cmd companion_limit(s32 n) { return op_a(route_op::companion_limit, n); }
constexpr route_cmd count_limit(s32 n) { return op_a(route_op::count_limit, n); }
constexpr route_cmd camera_wait(s32 path, s32 frame) { return op_a(route_op::camera_wait, path, frame); }
constexpr route_cmd hit_script(const route_cmd* s) {
    route_cmd r = op_a(route_op::hit_script, 0);
    r.script = s;
    return r;
}
constexpr route_cmd hit_script_alive(const route_cmd* s) {
    route_cmd r = op_a(route_op::hit_script_alive, 0);
    r.script = s;
    return r;
}
constexpr route_cmd native(route_native n, f32 x = 0.0f, f32 y = 0.0f, f32 z = 0.0f) {
    route_cmd r = op_a(route_op::native, 0);
    r.native = n;
    r.f[0] = x;
    r.f[1] = y;
    r.f[2] = z;
    return r;
}
constexpr route_cmd skip(s32 n) { return op_a(route_op::skip, n); }
constexpr route_cmd end_countdown(s32 frames) { return op_a(route_op::end_countdown, frames); }
constexpr route_cmd item_add(const route_item& item, u32 release) {
    route_cmd r = op_a(route_op::item_add, 0);
    r.item = &item;
    r.bits = release;
    return r;
}
constexpr route_cmd item_add_chosen(u32 release) {
    route_cmd r = op_a(route_op::item_add_chosen, 0);
    r.bits = release;
    return r;
}
constexpr route_cmd item_choose(const route_weighted* list) {
    route_cmd r = op_a(route_op::item_choose, 0);
    r.weights = list;
    return r;
}
constexpr route_cmd height(f32 h, s32 frames) {
    route_cmd r = op_a(route_op::height, frames);
    r.f[0] = h;
    return r;
}
constexpr route_cmd hit_pos_mode(s32 mode) { return op_a(route_op::hit_pos_mode, mode); }
constexpr route_cmd place(const route_place& p) {
    route_cmd r = op_a(route_op::place, 0);
    r.place = &p;
    return r;
}
constexpr route_cmd route_choice(s32 v) { return op_a(route_op::route_choice, v); }
constexpr route_cmd companion_order(s32 state, s32 count) { return op_a(route_op::companion_order, state, count); }
constexpr route_cmd stage_phase(s32 v) { return op_a(route_op::stage_phase, v); }
constexpr route_cmd event_flag(s32 n) { return op_a(route_op::event_flag, n); }
constexpr route_cmd caption(s32 caption_id) { return op_a(route_op::caption, caption_id); }
constexpr route_cmd jump(const route_cmd* s) {
    route_cmd r = op_a(route_op::jump, 0);
    r.script = s;
    return r;
}
constexpr route_cmd wait_flag(s32 n) { return op_a(route_op::wait_flag, n); }
constexpr route_cmd cue(u32 cue_id, s32 frames) { return op_a(route_op::cue, s32(cue_id), frames); }
constexpr route_cmd sound_list(const route_sound* list) {
    route_cmd r = op_a(route_op::sound_list, 0);
    r.sounds = list;
    return r;
}
constexpr route_cmd look(s32 mode) { return op_a(route_op::look, mode); }
constexpr route_cmd look_at(s32 mode, const route_point& p) {
    route_cmd r = op_a(route_op::look_at, mode);
    r.point = &p;
    return r;
}
constexpr route_cmd face(s32 frames, s32 set) { return op_a(route_op::face, frames, set); }
constexpr route_cmd move(const route_point* p, s32 frames) {
    route_cmd r = op_a(route_op::move, frames);
    r.point = p;
    return r;
}
constexpr route_cmd scale(f32 s) {
    route_cmd r = op_a(route_op::scale, 0);
    r.f[0] = s;
    return r;
}
constexpr route_cmd hit_bone(s32 bone) { return op_a(route_op::hit_bone, bone); }
constexpr route_cmd actor_flags(u32 bits) {
    route_cmd r = op_a(route_op::actor_flags, 0);
    r.bits = bits;
    return r;
}
constexpr route_cmd voice_set(s32 set) { return op_a(route_op::voice_set, set); }
constexpr route_cmd phase(s32 value, s32 w1, s32 w2, s32 w3) {
    route_cmd r = op_a(route_op::phase, value);
    r.phase[0] = 0;
    r.phase[1] = w1;
    r.phase[2] = w2;
    r.phase[3] = w3;
    return r;
}

} // namespace route

// A script is well formed when it ends with route_op::end within max commands and every
// opcode and native is in range. The route table's scripts and their sub-scripts are checked
// by the tests; the interpreter still bounds its walk.
constexpr bool route_script_well_formed(const route_cmd* s, u32 max) {
    if (!s) return false;
    for (u32 i = 0; i < max; ++i) {
        if (u32(s[i].op) >= route_op_count || u32(s[i].native) >= route_native_count) return false;
        if (s[i].op == route_op::end) return true;
    }
    return false;
}

// Route table: our scripts, for the survivor (model type 32). route_script_of gives null
// outside it.
enum : s32 {
    route_street_run = 0,    // runs across the street chased by its companions; rescue at the end
    route_cower = 1,         // cowers until the area's enemies are cleared, waves, walks away
    route_rise = 2,          // gets up, looks round, walks to the camera, waves, runs off
    route_caller = 3,        // waves from a window until route_caller_drop_flag, drops and runs
    route_walker = 4,        // walks past the camera in its own frame, calling out, with a caption
    route_carrier = 5,       // carries an extra life, given when its companions are gone
};
constexpr u32 route_script_count = 6;
constexpr s32 route_caller_drop_flag = 0x70;   // event flag the caller waits for
constexpr u32 route_release_reward = 0x800000; // segment bit that releases the carrier's reward

// Native commands: each returns the command after its own.
const route_cmd* route_cmd_fall(actor* character, const route_cmd* at);
const route_cmd* route_cmd_carry_companions(actor* character, const route_cmd* at);
const route_cmd* route_cmd_rise(actor* character, const route_cmd* at);
const route_cmd* route_cmd_walk_local(actor* character, const route_cmd* at);

// Carried items.
void route_item_add(const route_item* item, u32 release);   // on g_zombie_control
void route_item_add_chosen(u32 release);
void route_item_choose(const route_weighted* list);
// The item's hook, called each frame with the character (its control block must be current).
void route_item_hook_run(actor* character, const route_item_entry& entry);
s32 route_item_extra_model(s32 kind);   // the extra model an item kind draws beside its own; 0 none
