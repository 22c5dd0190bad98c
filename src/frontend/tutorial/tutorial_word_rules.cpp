/*
 * Computes the word drill's door motion, camera path, spawn decisions and zombie positions from
 * the values passed in, keeping nothing between calls. Doors and camera advance one step per call
 * in the caller's structs, so speeds are per frame. The letter drill's placement shares the look
 * table with the word drill.
 */
#include "tutorial_word_rules.h"

#include "tutorial_keys.h"

namespace {

constexpr f32 door_places[word_door_count][3] = { { 24.8102f, 0.0f, 45.6062f }, { 0.0f, 0.0f, 51.0f }, { -24.8102f, 0.0f, 45.6062f } };
constexpr word_look looks[4] = { { 14, 1, 0x1000 }, { 7, 0, 0x2000 }, { 16, 0, 0 }, { 11, 0, 0x800 } };

// Needs a positive step. It returns the goal itself rather than passing it, which lets
// word_camera_at_rest compare floats exactly.
f32 towards(f32 v, f32 goal, f32 step) {
    if (v < goal) return v + step > goal ? goal : v + step;
    return v - step < goal ? goal : v - step;
}

} // namespace

void word_door_start(word_door& d) {
    d.state = word_door_opening;
    d.timer = 0;
}

// A full opening takes 15 steps, as 14 x 0.0667 is still below 1; the door then stays open for 120
// steps and closes at the same speed. Restarting a closing door keeps its fraction, so it reverses
// without a jump.
void word_door_step(word_door& d) {
    switch (d.state) {
    case word_door_opening:
        d.fraction += word_door_speed;
        if (d.fraction >= 1.0f) {
            d.fraction = 1.0f;
            d.state = word_door_open;
            d.timer = word_door_open_frames;
        }
        break;
    case word_door_open:
        if (--d.timer <= 0) d.state = word_door_closing;
        break;
    case word_door_closing:
        d.fraction -= word_door_speed;
        if (d.fraction <= 0.0f) {
            d.fraction = 0.0f;
            d.state = word_door_closed;
        }
        break;
    default:
        d.state = word_door_closed;
        d.fraction = 0.0f;
        break;
    }
}

void word_camera_step(word_camera& c, bool coming) {
    if (!coming) {
        c.eye_z = towards(c.eye_z, word_camera_rest.eye_z, word_camera_forward);
        c.eye_y = towards(c.eye_y, word_camera_rest.eye_y, word_camera_rise);
        c.target_y = towards(c.target_y, word_camera_rest.target_y, word_camera_rise);
        return;
    }
    // Rising waits until the eye has reached near_z exactly, so the climb is two separate moves of
    // about 30 frames each.
    if (c.eye_z < word_camera_near_z) {
        c.eye_z = towards(c.eye_z, word_camera_near_z, word_camera_forward);
        return;
    }
    c.eye_y = towards(c.eye_y, word_camera_high_y, word_camera_rise);
    c.target_y = towards(c.target_y, word_camera_high_y, word_camera_rise);
}

bool word_camera_at_rest(const word_camera& c) {
    return c.eye_y == word_camera_rest.eye_y && c.eye_z == word_camera_rest.eye_z && c.target_y == word_camera_rest.target_y;
}

u32 word_door_of(u32 spawned) { return spawned % word_door_count; }

void word_door_place(u32 door, f32 out[3]) {
    const f32* p = door_places[door < word_door_count ? door : 0];
    out[0] = p[0], out[1] = p[1], out[2] = p[2];
}

// Category 0 takes row 1 and category 3 wraps to row 0.
word_look word_look_of(u32 category) { return looks[(category + 1) % 4]; }

word_spawn word_spawn_due(u32 category, u32 live, u32 spawned, u32 zombie_count) {
    const u32 most_live = category < 2 ? 3 : 2;
    if (live > most_live) return word_spawn::wait;
    // Tested before the multiple-of-ten rule, so a drill of 10 ends after its tenth spawn instead
    // of asking for a new source. With 20 chosen, spawned 10 waits until live is 1.
    if (spawned >= zombie_count) return word_spawn::end_phase;
    if (spawned > 0 && spawned % word_source_every == 0) return live == 1 ? word_spawn::spawn_new_source : word_spawn::wait;
    return word_spawn::spawn;
}

// The comparison keeps the unsigned subtraction from wrapping.
u32 word_remaining(u32 zombie_count, u32 defeated) { return defeated < zombie_count ? zombie_count - defeated : 0; }

f32 word_zombie_x(f32 x, f32 z, u32 frame) {
    if (frame % 5 == 0 && z <= -8.0f) x = towards(x, x >= 0.0f ? 6.0f : -6.0f, 0.01f);
    return x < -word_room_half_width ? -word_room_half_width : x > word_room_half_width ? word_room_half_width : x;
}

bool letter_zombie_place_of(u8 key, letter_zombie_place& out) {
    u32 row = 0, column = 0;
    if (!key_row_column(key_cap_index(key), row, column)) return false;
    out.x = 25.0f - 6.5f * f32(column);
    // The + 3 cancels the + 1 inside word_look_of: row 2 gives category 1, which reads looks[2].
    out.look = word_look_of((row + 3) % 4);   // the looks' rows 0..3 by category + 1
    return true;
}
