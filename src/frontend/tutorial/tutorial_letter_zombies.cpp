#include "tutorial_letter_zombies.h"

#include <cstring>

#include "actor_record.h"
#include "actor_ref.h"
#include "camera_slots.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_model_content.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "sound_cues.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "sprites.h"
#include "stage_services.h"
#include "tutorial_display.h"
#include "tutorial_pictures.h"
#include "tutorial_state.h"
#include "tutorial_word_rules.h"
#include "type_data_size.h"
#include "word_target.h"
#include "wq_math.h"
#include "zombie.h"

namespace {

constexpr u32 zombie_flags = 0x8030000;
constexpr u16 zombie_hit_points = 10;
constexpr s8 state_approach = 1;
constexpr s8 body_kind = 0, body_variant = 0;   // the one body our pack models (as the word drill)
constexpr f32 goal_z = 40.0f;
constexpr u32 end_model = 2421;
constexpr s32 end_frames = 180;
constexpr f32 end_top_y = 5.74f, end_slide = 1.901f / 60.0f;
constexpr u32 kana_list_section = 7;   // the kana keys in syllable order: a key's word is its index there
constexpr u32 kana_zombie_section = 9;
constexpr u32 slot_count = 8;

struct letter_zombie_record {
    spawn_record head;
    u32 data;
};
static_assert(sizeof(letter_zombie_record) == sizeof(spawn_record) + zombie_type_data);

struct letter_slot {
    actor_ref zombie;
    u8 key;
    u32 lesson_time;
};

struct letter_phase_state {
    u32 running;
    u32 last_frame;     // a phase not run on the frame before starts afresh
    u32 spawned;
    u32 defeated;
    u32 last_live;
    u32 quiet_frames;   // since the live count last changed
    s32 end_frames;
    letter_slot slots[slot_count];
    letter_zombie_record records[slot_count];
};
letter_phase_state lz = {};

letter_slot* free_slot() {
    for (letter_slot& s : lz.slots)
        if (!actor_ref_get(s.zombie)) return &s;
    return nullptr;
}

// The word a key's zombie carries: the key itself, or with the kana keys its syllable's index.
u8 word_of(u8 key) {
    if (!tutorial_kana()) return key;
    const drill_letter_list syllables = drill_letters_of(kana_list_section);
    for (u32 i = 0; i < syllables.whole; ++i)
        if (u8(syllables.keys[i]) == key) return u8(i);
    return key;
}

void spawn_zombie(const drill_letter_list& list) {
    letter_slot* slot = free_slot();
    if (!slot) return;
    drill_stats& s = g_tutorial.stats;
    const s32 at = letter_zombie_pick(
        list.zombie_keys, [] { return u32(wqRand(0, 0x7FFF)); },
        [&](u32 i) { return drill_recent_keys_add(s, u8(list.keys[i])) != 0; });
    if (at < 0) return;   // every key walks already: another try next frame
    const u8 key = u8(list.keys[at]);
    letter_zombie_place place{};
    if (!letter_zombie_place_of(key, place)) {
        drill_recent_keys_remove(s, key);
        return;
    }
    letter_zombie_record& rec = lz.records[slot - lz.slots];
    rec = letter_zombie_record{};
    rec.head.type = zombie_object_type;
    rec.head.flags = zombie_flags;
    rec.head.position[0] = place.x;
    rec.head.position[1] = letter_zombie_y;
    rec.head.position[2] = letter_zombie_z;
    rec.head.hit_points = zombie_hit_points;
    rec.data = u32(u8(body_kind)) | u32(u8(body_variant)) << 8 | u32(u8(state_approach)) << 16;
    actor* z = spawn_actor_from_record(&rec.head, zombie_type_data);
    ++lz.spawned;
    if (!z) {
        drill_recent_keys_remove(s, key);
        return;
    }
    z->word_class |= place.look.word_flags | word_class_always_active;
    target_replace_word_for_key(z, word_of(key));
    *slot = letter_slot{ actor_ref_to(z), key, 0 };
}

// Each zombie's lesson time runs while it walks; a fallen one is graded by it, its key free
// for another zombie.
void zombies_step() {
    for (letter_slot& s : lz.slots) {
        actor* z = actor_ref_get(s.zombie);
        if (!z) continue;
        if (!(z->word_class & word_class_always_active)) continue;
        ++s.lesson_time;
        if (z->hp >= 1) continue;
        drill_recent_keys_remove(g_tutorial.stats, s.key);
        const u32 voice = drill_grade_reaction(g_tutorial.stats, s32(s.lesson_time), s.key, u32(g_lesson_mode), u32(wqRand(0, 0xFFFF)));
        if (voice) sound_play_cue(voice);
        z->word_class &= ~word_class_always_active;
        z->hp = 0;
        ++lz.defeated;
    }
}

void remaining_draw(u32 zombies) {
    const u32 left = word_remaining(zombies, lz.defeated);
    tutorial_remaining_draw(left);
}

void phase_finish() {
    tutorial_drill_group_done();
    lz.running = 0;
}

} // namespace

void drill_letter_zombies() {
    if (!lz.running || g_frame_count != lz.last_frame + 1) {
        lz = letter_phase_state{};
        lz.running = 1;
        lz.last_live = g_enemy_count;
    }
    lz.last_frame = g_frame_count;
    g_tutorial.stats.counters[drill_level_byte] = 2;
    if (g_enemy_count != lz.last_live) {
        lz.last_live = g_enemy_count;
        lz.quiet_frames = 0;
    } else if (lz.quiet_frames < letter_zombie_cool_down) {
        ++lz.quiet_frames;
    }
    tutorial_model_at(letter_goal_model, 0.0f, 0.0f, goal_z);
    zombies_step();
    const drill_letter_list list = drill_letters_of(tutorial_kana() ? kana_zombie_section : g_script_section);
    const u32 zombies = drill_letters_of(g_script_section).zombies;
    if (!g_event_flags[tutorial_flag_no_grade]) {
        remaining_draw(zombies);
        if (lz.spawned >= zombies) {
            g_event_flags[tutorial_flag_no_grade] = 1;   // all have come: the end phase
            return;
        }
        if (g_enemy_count <= letter_zombie_most_live && lz.quiet_frames >= letter_zombie_cool_down) spawn_zombie(list);
        return;
    }
    // The end: once the last zombie has gone, the goal slides down and the group ends.
    if (g_enemy_count > 1) return;
    ++lz.end_frames;
    tutorial_model_at(end_model, 0.0f, end_top_y - end_slide * f32(lz.end_frames), goal_z);
    if (lz.end_frames >= end_frames) phase_finish();
}

u32 drill_letter_zombies_spawned() { return lz.spawned; }
u32 drill_letter_zombies_defeated() { return lz.defeated; }
