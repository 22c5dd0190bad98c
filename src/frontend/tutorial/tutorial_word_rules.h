// The word drill's rules (lesson 3): its three doors, the camera's climb over the room while
// zombies come and its return at the end, when a zombie may come and from which door, and the
// look a word category gives. Pure: tutorial_word_drill.cpp keeps the state and spawns.
#pragma once

#include "wq_types.h"

constexpr u32 word_door_count = 3;
constexpr f32 word_door_speed = 0.0667f;      // of a door's way, a frame
constexpr s32 word_door_open_frames = 120;
constexpr u32 word_source_every = 10;         // the word source changes before the 11th, 21st, ... zombie

enum word_door_state : u8 { word_door_closed = 0, word_door_opening = 1, word_door_open = 2, word_door_closing = 3 };

struct word_door {
    u8 state;
    f32 fraction;   // 0 closed .. 1 open
    s32 timer;      // frames left open
};

void word_door_start(word_door& d);   // opening from where it stands
void word_door_step(word_door& d);

// The camera of the drill: while zombies come the eye moves forward to z -33.6812, then eye and
// target rise to 11.9686; at the end the eye comes back to height 3 and z -40 (the target's
// height with it).
struct word_camera {
    f32 eye_y, eye_z, target_y;
};
constexpr word_camera word_camera_rest = { 3.0f, -40.0f, 3.0f };
constexpr f32 word_camera_near_z = -33.6812f, word_camera_high_y = 11.9686f;
constexpr f32 word_camera_forward = 0.21063f, word_camera_rise = 0.29895f;
void word_camera_step(word_camera& c, bool coming);
bool word_camera_at_rest(const word_camera& c);

// Where the n-th zombie comes from (door n mod 3) and its place in front of that door.
u32 word_door_of(u32 spawned);
void word_door_place(u32 door, f32 out[3]);

// The look of a word category: the zombie's kind and variant and the word-panel flags, from the
// row (category + 1) mod 4.
struct word_look {
    s8 kind;
    s8 variant;
    u32 word_flags;
};
word_look word_look_of(u32 category);

// What a spawn attempt does this frame.
enum class word_spawn : u8 {
    wait,          // too many live objects, or every earlier zombie must fall first
    spawn,
    spawn_new_source,   // the 11th, 21st, ... zombie: the word source is picked again first
    end_phase,     // all have come: the next attempt starts the end phase
};
// `live` is the live-object count (the tutorial object is one); categories 0 and 1 let a zombie
// come while at most 3 objects live, the others at most 2.
word_spawn word_spawn_due(u32 category, u32 live, u32 spawned, u32 zombie_count);

// The remaining count shown while zombies come: the zombie count minus the defeated, 0 when
// more fell; shown only for counts below 100.
u32 word_remaining(u32 zombie_count, u32 defeated);

// Every 5th frame a zombie at z -8 or nearer drifts towards x 6 (from the right) or -6 by
// 0.01; every frame x stays within the room.
f32 word_zombie_x(f32 x, f32 z, u32 frame);
constexpr f32 word_room_half_width = 24.8102f;
constexpr f32 word_shown_z = 38.0f;   // a zombie nearer than this shows its word

// The letter drill's zombies (lesson 1): where a zombie carrying a key comes on, across by the
// key's keyboard column (x = 25 - 6.5 column), with the look of the key's row. False for a
// character without a key of its own.
struct letter_zombie_place {
    f32 x;
    word_look look;
};
bool letter_zombie_place_of(u8 key, letter_zombie_place& out);
// Our tutorial stage keeps its floor at height 0 (the gate and the word drill's room stand on it).
constexpr f32 letter_zombie_y = 0.0f, letter_zombie_z = 64.0f;
constexpr u32 letter_zombie_cool_down = 10;   // frames after the live count last changed
constexpr u32 letter_zombie_most_live = 3;    // a zombie comes while fewer than 4 objects live
// The key a zombie is to carry: up to 255 random picks among the first `count` keys of the
// list, the first that `accept` takes (the keys other walking zombies carry are refused); -1
// when none is taken this time.
template <class Random, class Accept>
s32 letter_zombie_pick(u32 count, Random random, Accept accept) {
    for (u32 tries = 0; count > 0 && tries < 255; ++tries) {
        const u32 at = random() % count;
        if (accept(at)) return s32(at);
    }
    return -1;
}
