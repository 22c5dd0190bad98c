// Stand-ins for mini-game modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "actor_record.h"
#include "minigame_services.h"
#include "task_tree.h"

namespace {
s32 owners[target_table_size] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
} // namespace

// Mini game 17 has no words and never takes the score.
s32 minigame17_word_count() { return 0; }
const word_entry* minigame17_word_record(s32) { return nullptr; }
s32 minigame17_word_index(s32) { return 0; }
u32 minigame17_takes_score() { return 0; }
u32 minigame17_uses_bonus_table() { return 0; }
s32 minigame17_score_get(u32) { return 0; }
void minigame17_score_set(u32, s32) {}
void minigame17_hit_count_add(u32) {}

// The owner table keeps what it is given.
void minigame_target_owner_set(actor* a, s32 value) {
    if (a && a->target_index >= 0 && a->target_index < s32(target_table_size)) owners[a->target_index] = value;
}
s32 minigame_target_owner_get(actor* a) {
    return a && a->target_index >= 0 && a->target_index < s32(target_table_size) ? owners[a->target_index] : -1;
}
s32 minigame_target_owner_of(actor* a) { return minigame_target_owner_get(a); }
u32 minigame13_target_available(s32, actor*) { return 1; }
void minigame9_count_word(s32) {}
u32 minigame9_target_prepare(actor*, void*) { return 0; }
// Until mini game 9 arrives its large zombies keep their distance, walk and choose no one.
s32 minigame9_zombie_range(actor*) { return 2; }
s32 minigame9_zombie_action(actor*) { return 7; }
void minigame9_set_focus(actor* a) { if (a) a->victim = -1; }
void target_slots_for_each(u32 (*callback)(actor* a, void* argument), void* argument) {
    if (!callback) return;
    for (actor* a : g_target_table) {
        if (a && a->task.owner == actor_tag_word_target && callback(a, argument) == 1) return;
    }
}

// The who-starts sequence is not built: it stays open and a box's shot decides nothing.
u32 vs_first_turn_open() { return 1; }
void vs_first_turn_take_life(actor*) {}

// Scene control: no mini-game stage callback is set; object types end their objects.
void minigame_stage_callback_clear() {}
void minigame_object_standin(task_header*) { task_end_current(); }

// Sound: no mini game replaces cues or names a bank yet.
u32 minigame17_replaces_cues() { return 0; }
s32 minigame_current_number() { return -1; }

// No mini game registers a stage callback yet.
void minigame_stage_callback_call(actor*) {}

// No hub leaves stage play yet, so nothing asks to come back.
u32 minigame_return_request = 0;
