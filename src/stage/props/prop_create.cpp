// The generic prop constructor and the set-ups of the kinds it makes.
#include <cstring>

#include "actor_registry.h"
#include "event_props.h"
#include "game_state.h"
#include "item_crates.h"
#include "items.h"
#include "prop_falling.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_swing_part.h"
#include "prop_swinging.h"
#include "route_props.h"
#include "scenery_props.h"
#include "stage_props.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Builds a prop from a spawner by the row of its kind. prop_create makes the record with the row's
// update function, attaches a word if the spawn parameter asks for one, copies place, angles and
// value, and calls the row's set-up last, so that a set-up can read those fields and replace them.
// The prop_set_up functions share one signature and ignore the arguments they do not need. Random
// values are drawn in a fixed order, which replays depend on.
s32 draw() { return wqRand(0, 32767); }

bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

// The word target as the spawn code attaches one to an actor; the prop plays on without a
// word when the task heap is full.
void attach_word(prop_record* p, u32 word_class) {
    // The tag and the class are written only after the child exists; prop_give_word_once reads the
    // tag as the sign that a word is attached.
    task_header* child = task_create_child(target_task_run, sizeof(word_target), prop_task(p));
    if (!child) return;
    task_clear_work(child);
    p->head.task.owner = actor_tag_word_target;
    p->head.word_class = word_class;
}

} // namespace

// The generic constructor's set-ups, named in the kinds' rows.
void prop_set_up_swing_parts(prop_record* p, s32, const actor*) {
    // Drawn in the order phase, spins[0], spins[2], before the parts are created from the record.
    // Another order would hand the same random numbers to different fields.
    p->phase = draw();
    p->spins[0] = draw();
    p->spins[2] = draw();
    prop_swing_parts_create(p);
}

void prop_set_up_pair_anim(prop_record* p, s32, const actor*) {
    p->scale[0] = p->scale[1] = p->scale[2] = 1.0f;
    p->anim.tree = 8;
    p->anim.motion = 503;
}

void prop_set_up_anim_on_flag(prop_record* p, s32, const actor*) {
    p->anim.tree = g_stage == 1 ? 1 : 25;
    p->anim.motion = 511;
}

// The spawner's z angle doubles as a number here. prop_create has also copied it to angles[2], and
// that copy stays.
void prop_set_up_end_count(prop_record* p, s32, const actor* spawner) {
    p->counters[1] = s32(spawner->angle_z);   // the end count
}

void prop_set_up_floating_crate(prop_record* p, s32, const actor* spawner) { floating_crate_set_up(p, spawner); }
void prop_set_up_floating_box(prop_record* p, s32, const actor* spawner) { floating_box_set_up(p, spawner); }

void prop_set_up_drift(prop_record* p, s32, const actor*) {
    p->velocity[0] = 5.0f, p->velocity[1] = 1.5f, p->velocity[2] = -4.0f;
    p->spins[0] = 0x300;
    p->spins[1] = -0x400;
}

// counters[0] ends in 0..99, as a last draw of 32767 leaves 67.
void prop_set_up_crowd(prop_record* p, s32, const actor*) {
    p->anim.tree = 28;
    p->anim.motion = 493;
    // Eight draws, one per figure; only the last is kept, but replays need all eight.
    for (u32 i = 0; i < 8; ++i) p->counters[0] = draw() % 100;
    crowd_figures_set_up(p);
}

// One spawn parameter picks both the path and the cargo list; prop_cargo_load does nothing outside
// 0..2.
void prop_set_up_path_swing(prop_record* p, s32, const actor* spawner) {
    const s16 parameter = prop_spawn_parameter(spawner);
    prop_path_swing_set_up(p, parameter);
    prop_cargo_load(p, parameter);
}

void prop_set_up_event(prop_record* p, s32 kind, const actor*) { event_prop_set_up(p, kind); }

void prop_set_up_small_stub(prop_record* p, s32, const actor* spawner) {
    p->head.radius = 3.0f;
    p->variant = s8(prop_spawn_parameter(spawner));
}

// The variant keeps only the low byte, so 300 becomes 44, while prop_drop_choose gets the full
// parameter.
void prop_set_up_drop_stub(prop_record* p, s32, const actor* spawner) {
    const s16 parameter = prop_spawn_parameter(spawner);
    p->head.radius = 4.0f;
    p->variant = s8(parameter);
    prop_drop_choose(p, parameter);
}

void prop_set_up_flag_19(prop_record* p, s32, const actor*) {
    p->head.radius = 9.0f;
    p->byte_limit = 3;
}

void prop_set_up_flag_20(prop_record* p, s32, const actor*) { p->head.radius = 3.0f; }
void prop_set_up_stop_effects(prop_record* p, s32, const actor*) { p->head.radius = 6.0f; }
void prop_set_up_falling(prop_record* p, s32 kind, const actor*) { prop_falling_set_up(p, kind); }

void prop_set_up_swinging(prop_record* p, s32 kind, const actor* spawner) {
    prop_swinging_set_up(p, kind, prop_spawn_parameter(spawner));
}


// A parameter of 0 means no word, no target entry and an untouched reward kind.
// prop_give_word_once has no such test and would store the 0.
void prop_give_word(prop_record* p, s32 kind, s16 parameter) {
    if (!parameter) return;
    prop_give_word_once(p, kind, parameter);
}

void prop_give_word_once(prop_record* p, s32 kind, s16 parameter) {
    if (!p || kind < 0 || kind >= prop_kind_count) return;
    const u32 word_class = g_prop_kinds[kind].word_class;
    if (!word_class) return;
    const bool has_word = p->head.task.owner == actor_tag_word_target;
    // Outside the word scenes a prop has an entry but no word task, so the entry has to count as
    // well, or a second call would add the prop again.
    const bool has_entry = (p->head.aux_flags & actor_aux_has_target_index) && p->head.target_index != -1;
    if (has_word || has_entry) return;   // a word is attached once
    if (scene_gives_words()) attach_word(p, word_class);
    target_slot_add(&p->head);   // a full table leaves the prop without an entry
    p->reward_kind = s8(parameter);
}

void prop_create(actor* spawner) {
    const s32 kind = prop_spawn_kind(spawner);
    // A row may lack an update function, and then there is nothing for the task to run.
    if (kind < 0 || kind >= prop_kind_count || !g_prop_kinds[kind].update) {
        wqTrace("props: the generic constructor does not make kind %d; nothing made\n", kind);
        return;
    }
    prop_record* p = prop_new(g_prop_kinds[kind].update);
    if (!p) return;   // the task heap traced it
    prop_give_word(p, kind, prop_spawn_parameter(spawner));
    std::memcpy(p->position, spawner->pos, sizeof p->position);
    p->angles[0] = s32(spawner->angle_x);
    p->angles[1] = s32(spawner->angle_y);
    p->angles[2] = s32(spawner->angle_z);
    const u16 value = prop_spawn_value(spawner);
    // A value above 32767 turns negative in the s16: 40000 is stored as -25536, and a cast through
    // u16 gives 40000 back.
    p->model = s16(value);
    p->value = s16(value);
    p->section = u8(g_script_section);
    p->section_changes = 0;
    p->anim.frame = p->anim.previous_frame = 0;
    p->head.flags = prop_flags_new;
    // Needs the place filled in above: the kind 49 set-up, for one, works out a contact point from
    // p->position.
    if (const prop_setup_fn set_up = g_prop_kinds[kind].set_up) set_up(p, kind, spawner);
}
