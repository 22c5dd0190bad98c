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

s32 draw() { return wqRand(0, 32767); }

bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

// The word target as the spawn code attaches one to an actor; the prop plays on without a
// word when the task heap is full.
void attach_word(prop_record* p, u32 word_class) {
    task_header* child = task_create_child(target_task_run, sizeof(word_target), prop_task(p));
    if (!child) return;
    task_clear_work(child);
    p->head.task.owner = actor_tag_word_target;
    p->head.word_class = word_class;
}

void set_up_kind(prop_record* p, s32 kind, const actor* spawner) {
    const s16 parameter = prop_spawn_parameter(spawner);
    switch (kind) {
    case 8:
        p->phase = draw();
        p->spins[0] = draw();
        p->spins[2] = draw();
        prop_swing_parts_create(p);
        break;
    case 9:
        p->scale[0] = p->scale[1] = p->scale[2] = 1.0f;
        p->anim.tree = 8;
        p->anim.motion = 503;
        break;
    case 18:
        p->anim.tree = g_stage == 1 ? 1 : 25;
        p->anim.motion = 511;
        break;
    case 33:
        p->counters[1] = s32(spawner->angle_z);   // the end count
        break;
    case 14:
    case 19:
    case 25:
    case 56:
        route_prop_set_up(p, kind, spawner);
        break;
    case 34: floating_crate_set_up(p, spawner); break;
    case 43: floating_box_set_up(p, spawner); break;
    case 54:
        p->velocity[0] = 5.0f, p->velocity[1] = 1.5f, p->velocity[2] = -4.0f;
        p->spins[0] = 0x300;
        p->spins[1] = -0x400;
        break;
    case 62:
        p->anim.tree = 28;
        p->anim.motion = 493;
        // Eight draws, one per figure; only the last is kept, but replays need all eight.
        for (u32 i = 0; i < 8; ++i) p->counters[0] = draw() % 100;
        crowd_figures_set_up(p);
        break;
    case 67: prop_path_swing_set_up(p, parameter), prop_cargo_load(p, parameter); break;
    case 13: case 27: case 28: case 32: case 73: event_prop_set_up(p, kind); break;
    case 6:
    case 10:
    case 12:
    case 31:
    case 36:
    case 51:
    case 53: scenery_prop_set_up(p, kind, spawner); break;
    case 69:
    case 76:
        p->head.radius = 3.0f;
        p->variant = s8(parameter);
        break;
    case 70:
    case 71:
    case 72:
        p->head.radius = 4.0f;
        p->variant = s8(parameter);
        prop_drop_choose(p, parameter);
        break;
    case 74:
        p->head.radius = 9.0f;
        p->byte_limit = 3;
        break;
    case 75: p->head.radius = 3.0f; break;
    case 77: p->head.radius = 6.0f; break;
    case 11: case 49: case 58: case 60: prop_falling_set_up(p, kind); break;
    case 7: case 20: case 41: case 57: case 59: case 64: prop_swinging_set_up(p, kind, parameter); break;
    default: break;
    }
}

} // namespace

void prop_give_word(prop_record* p, s32 kind, s16 parameter) {
    if (!parameter) return;
    prop_give_word_once(p, kind, parameter);
}

void prop_give_word_once(prop_record* p, s32 kind, s16 parameter) {
    if (!p || kind < 0 || kind >= prop_kind_count) return;
    const u32 word_class = g_prop_kinds[kind].word_class;
    if (!word_class) return;
    const bool has_word = p->head.task.owner == actor_tag_word_target;
    const bool has_entry = (p->head.aux_flags & actor_aux_has_target_index) && p->head.target_index != -1;
    if (has_word || has_entry) return;   // a word is attached once
    if (scene_gives_words()) attach_word(p, word_class);
    target_slot_add(&p->head);   // a full table leaves the prop without an entry
    p->reward_kind = s8(parameter);
}

void prop_create(actor* spawner) {
    const s32 kind = prop_spawn_kind(spawner);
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
    p->model = s16(value);
    p->value = s16(value);
    p->section = u8(g_script_section);
    p->section_changes = 0;
    p->anim.frame = p->anim.previous_frame = 0;
    p->head.flags = prop_flags_new;
    set_up_kind(p, kind, spawner);
}
