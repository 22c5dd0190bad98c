// Lesson 3's word drill (area 7): zombies carrying words come out of three doors of a room, the
// camera climbs over it while they come, and once the chosen number has come and fallen the
// camera comes back down and the group ends.
#include "tutorial_word_drill.h"

#include "actor_record.h"
#include "actor_ref.h"
#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "sound_cues.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "sprites.h"
#include "stage_services.h"
#include "tutorial_display.h"
#include "tutorial_pictures.h"
#include "tutorial_practice.h"
#include "tutorial_state.h"
#include "tutorial_word_rules.h"
#include "type_data_size.h"
#include "zombie.h"

namespace {

constexpr u32 room_model = word_room_model, goal_model = 2421;
constexpr f32 room_z = 16.0f;
constexpr u32 music_end = 0x10000025;
constexpr s32 end_goal_from = 60, end_frames = 120;
constexpr f32 goal_top_y = 5.74f, goal_slide = 1.901f / 60.0f;
constexpr u32 zombie_flags = 0x30000;
constexpr u16 zombie_hit_points = 10;
constexpr s8 state_approach = 1;
// Our pack models the common zombie's body kind 0 only: every look walks in that body, with the
// look's word panel.
constexpr s8 body_kind = 0, body_variant = 0;
constexpr u32 slot_count = 8;   // at most three zombies live at once

// A zombie's record stays while the zombie lives: its type data is read through the record.
struct word_zombie_record {
    spawn_record head;
    u32 data;
};
static_assert(sizeof(word_zombie_record) == sizeof(spawn_record) + zombie_type_data);

struct word_slot {
    actor_ref zombie;
    u32 defeated;
};

struct word_drill_state {
    u32 running;
    u32 spawned;
    u32 defeated;
    s32 end_frames;
    u32 frame;
    word_camera camera;
    word_door doors[word_door_count];
    word_slot slots[slot_count];
    word_zombie_record records[slot_count];
};
word_drill_state wd = {};

void drill_start() {
    wd = word_drill_state{};
    wd.running = 1;
    wd.camera = word_camera_rest;
}

void camera_apply() {
    camera_slot& s = g_camera_slots[1];
    s.pose.eye[0] = 0.0f;
    s.pose.eye[1] = wd.camera.eye_y;
    s.pose.eye[2] = wd.camera.eye_z;
    const f32 target[3] = { 0.0f, wd.camera.target_y, 0.0f };
    camera_look_at(&s.pose, target, 0);
}

// The room, and each door's two leaves between their closed and open places.
void room_draw() {
    tutorial_model_at(room_model, 0.0f, 0.0f, room_z);
    for (u32 d = 0; d < word_door_count; ++d) {
        f32 at[3];
        word_door_place(d, at);
        const f32 open = wd.doors[d].fraction * word_door_leaf_width;
        tutorial_model_at(word_door_leaf_model, at[0] - word_door_leaf_width * 0.5f - open, at[1], at[2] + 1.0f);
        tutorial_model_at(word_door_leaf_model, at[0] + word_door_leaf_width * 0.5f + open, at[1], at[2] + 1.0f);
    }
}

void remaining_draw() {
    const u32 left = word_remaining(g_tutorial.zombie_count, wd.defeated);
    if (g_tutorial.zombie_count >= 100) return;
    tutorial_remaining_draw(left);
}

word_slot* free_slot() {
    for (word_slot& s : wd.slots)
        if (!actor_ref_get(s.zombie)) return &s;
    return nullptr;
}

void spawn_zombie() {
    word_slot* slot = free_slot();
    if (!slot) return;
    word_zombie_record& rec = wd.records[slot - wd.slots];
    const u32 door = word_door_of(wd.spawned);
    const word_look look = word_look_of(g_tutorial.word_category);
    rec = word_zombie_record{};
    rec.head.type = zombie_object_type;
    rec.head.flags = zombie_flags;
    word_door_place(door, rec.head.position);
    rec.head.angles[1] = 0x8000;   // facing the camera
    rec.head.hit_points = zombie_hit_points;
    rec.data = u32(u8(body_kind)) | u32(u8(body_variant)) << 8 | u32(u8(state_approach)) << 16;
    actor* z = spawn_actor_from_record(&rec.head, zombie_type_data);
    ++wd.spawned;
    word_door_start(wd.doors[door]);
    if (!z) return;
    z->word_class |= look.word_flags;
    *slot = word_slot{ actor_ref_to(z), 0 };
}

// Words show once a zombie is near enough and go with its fall; the room holds it.
void zombies_step() {
    for (word_slot& s : wd.slots) {
        actor* z = actor_ref_get(s.zombie);
        if (!z) continue;
        if (z->hp < 1) {
            z->word_class &= ~word_class_always_active;
            if (!s.defeated) {
                s.defeated = 1;
                ++wd.defeated;
            }
            continue;
        }
        if (z->pos[2] < word_shown_z) z->word_class |= word_class_always_active;
        z->pos[0] = word_zombie_x(z->pos[0], z->pos[2], wd.frame);
    }
}

void drill_finish() {
    tutorial_drill_group_done();
    wd.running = 0;
}

} // namespace

void drill_words() {
    if (!wd.running || g_tutorial.doors_reset) {
        drill_start();
        g_tutorial.doors_reset = 0;
    }
    ++wd.frame;
    g_tutorial.stats.counters[drill_level_byte] = 2;
    for (word_door& d : wd.doors) word_door_step(d);
    zombies_step();
    room_draw();
    const bool ending = g_event_flags[tutorial_flag_no_grade] != 0;
    if (!ending) {
        word_camera_step(wd.camera, true);
        camera_apply();
        remaining_draw();
        switch (word_spawn_due(g_tutorial.word_category, g_enemy_count, wd.spawned, g_tutorial.zombie_count)) {
        case word_spawn::wait: break;
        case word_spawn::end_phase: g_event_flags[tutorial_flag_no_grade] = 1; break;
        case word_spawn::spawn_new_source: drill_word_source_pick(g_tutorial.word_category); [[fallthrough]];
        case word_spawn::spawn: spawn_zombie(); break;
        }
        return;
    }
    // The end: once the last zombie has gone, down again, the goal, and the group's end.
    if (g_enemy_count > 1) return;
    word_camera_step(wd.camera, false);
    camera_apply();
    if (++wd.end_frames == 1) sound_play_cue(music_end);
    if (wd.end_frames > end_goal_from) tutorial_model_at(goal_model, 0.0f, goal_top_y - goal_slide * f32(wd.end_frames - end_goal_from), room_z);
    if (wd.end_frames >= end_frames) drill_finish();
}

u32 drill_words_spawned() { return wd.spawned; }
u32 drill_words_defeated() { return wd.defeated; }
