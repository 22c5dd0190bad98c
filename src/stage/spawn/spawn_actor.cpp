#include "spawn_actor.h"

#include <cstring>

#include "stage_services.h"
#include "actor_services.h"
#include "actor_record.h"
#include "event_tables.h"
#include "game_state.h"
#include "game_update.h"
#include "task_tree.h"
#include "type_data_size.h"
#include "typing_records.h"
#include "word_classes.h"
#include "word_target.h"
#include "wq_kernel.h"

u16 g_spawned_count = 0;
// The enemy counts: each class counts itself in when it is made and out exactly once on every
// way it ends.
u32 g_enemy_count = 0;
u32 g_enemy_count_b = 0;

namespace {

constexpr u32 word_class_full_mark = 0x30000000;
constexpr u32 word_class_compact_mark = 0x20000000;

actor* make_actor(u32 type, u32 flags) {
    if (type >= spawn_type_count) {
        wqTrace("spawn: object type 0x%X is outside the type table; nothing made\n", type);
        return nullptr;
    }
    task_header* t = task_create(object_type_handler(type), sizeof(actor));
    if (!t) return nullptr;   // the task heap traced it
    task_clear_work(t);
    actor* a = reinterpret_cast<actor*>(t);
    actor_init_flags(flags, a);
    // The registries' "none" marks: a cleared 0 would name entry 0 of each table, and an
    // actor that leaves before it ever took an entry would then free another actor's.
    a->target_index = -1;
    a->focus_index = 255;
    a->near_rank = 16;
    return a;
}

bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

void attach_word(actor* a, u32 type, u32 mark) {
    const u32 cls = word_class_of(type);
    if (!cls || !scene_gives_words()) return;
    task_header* child = task_create_child(target_task_run, sizeof(word_target), &a->task);
    if (!child) return;   // the actor plays on without a word
    task_clear_work(child);
    a->task.owner = actor_tag_word_target;
    a->word_class = cls | mark;
}

// The record's angles are angle16 values: the high bits of a damaged word are dropped, so
// that no actor meets a turn of 0x80000000, which has no negative in its signed arithmetic.
void place(actor* a, const spawn_record* r) {
    std::memcpy(a->pos, r->position, sizeof a->pos);
    a->angle_x = r->angles[0] & 0xFFFFu;
    a->angle_y = r->angles[1] & 0xFFFFu;
    a->angle_z = r->angles[2] & 0xFFFFu;
    a->hp = s16(r->hit_points);
    a->hp_initial = s16(r->hit_points);
}

actor* from_record(const spawn_record* r, u32 type_data_size, bool compact) {
    if (!r) return nullptr;
    actor* a = make_actor(r->type, r->flags);
    if (!a) return nullptr;
    place(a, r);
    if (!compact) a->spawn_param = r->spawn_value;
    a->spawn_data = reinterpret_cast<const u8*>(r) + spawn_type_data_offset;
    a->spawn_data_size = type_data_size;
    attach_word(a, r->type, compact ? word_class_compact_mark : word_class_full_mark);
    return a;
}

// The record at the address and the bytes of type data behind it, or null; also null when the
// type data its object type reads does not lie whole in the event data.
const spawn_record* record_at(u32 address, u32* data_size) {
    const u32 words = event_words_available(address);
    if (words < sizeof(spawn_record) / 4) {
        wqTrace("spawn: the record at 0x%08X does not lie in the event data\n", address);
        return nullptr;
    }
    const u8* bytes = reinterpret_cast<const u8*>(event_words_at(address, words));
    const spawn_record* r = reinterpret_cast<const spawn_record*>(bytes);
    *data_size = (words - sizeof(spawn_record) / 4) * 4;
    const u32 needed = type_data_size(r->type, bytes + spawn_type_data_offset, *data_size);
    if (*data_size < needed) {
        wqTrace("spawn: the record at 0x%08X needs %u bytes of type data; %u lie in the event data\n", address, needed,
                *data_size);
        return nullptr;
    }
    return r;
}

} // namespace

void actor_init_flags(u32 flags, actor* a) {
    if (!a) return;
    a->flags = flags | actor_alive;
    a->aux_flags = 0;
}

actor* spawn_actor_from_record(const spawn_record* r, u32 type_data_size) {
    return from_record(r, type_data_size, false);
}

actor* spawn_compact_actor_from_record(const spawn_record* r, u32 type_data_size) {
    return from_record(r, type_data_size, true);
}

actor* spawn_actor_at(u32 address) {
    u32 size = 0;
    const spawn_record* r = record_at(address, &size);
    return r ? spawn_actor_from_record(r, size) : nullptr;
}

actor* spawn_compact_actor_at(u32 address) {
    u32 size = 0;
    const spawn_record* r = record_at(address, &size);
    return r ? spawn_compact_actor_from_record(r, size) : nullptr;
}

actor* spawn_kind_actor(const spawn_kind_record* r) {
    if (!r) return nullptr;
    actor* a = make_actor(r->head.type, r->head.flags);
    if (!a) return nullptr;
    place(a, &r->head);
    a->model.model_type = s16(r->kind);
    a->variant = s32(r->class_value);
    attach_word(a, r->head.type, word_class_full_mark);
    return a;
}

actor* spawn_short_actor(const spawn_short_record* r) {
    if (!r) return nullptr;
    actor* a = make_actor(r->type, 0);
    if (!a) return nullptr;
    a->hp = s16(r->hit_points);
    a->hp_initial = s16(r->hit_points);
    attach_word(a, r->type, word_class_full_mark);
    return a;
}

