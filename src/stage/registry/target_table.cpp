// The word-target table: the actors whose words can be typed, by entry.
#include "actor_record.h"
#include "actor_registry.h"
#include "panel_layout.h"
#include "target_slots.h"
#include "task_tree.h"

actor* g_target_table[target_table_size] = {};

namespace {
bool holds_entry(const actor* a) {
    return a->target_index >= 0 && a->target_index < s32(target_table_size) && g_target_table[a->target_index] == a;
}

// The table forgets an actor whose task is freed, however it ended (its own end, its parent's,
// a scene's whole tree): an entry left behind would point into a freed block that the next
// task to be made may take over.
void forget_freed(task_header* task) {
    for (u32 e = 0; e < target_table_size; ++e) {
        if (!g_target_table[e] || &g_target_table[e]->task != task) continue;
        g_target_table[e] = nullptr;
        target_slot_clear(s32(e));
    }
}

void forget_all() {
    for (u32 e = 0; e < target_table_size; ++e) {
        if (!g_target_table[e]) continue;
        g_target_table[e] = nullptr;
        target_slot_clear(s32(e));
    }
}

void watch_task_frees() {
    static bool watching = false;
    if (watching) return;
    watching = task_add_free_watch(forget_freed) && task_add_heap_drop_hook(forget_all);
}
} // namespace

s32 target_slot_add(actor* a) {
    if (!a) return s32(target_table_size);
    watch_task_frees();
    if (holds_entry(a)) return a->target_index;   // a second model set-up keeps the entry
    for (u32 i = 0; i < target_table_size; ++i) {
        if (g_target_table[i]) continue;
        g_target_table[i] = a;
        a->aux_flags |= actor_aux_has_target_index;
        a->target_index = s32(i);
        return s32(i);
    }
    a->target_index = -1;
    return s32(target_table_size);
}

void target_slot_remove(actor* a) {
    if (!a || a->target_index == -1) return;
    if (target_is_word_actor(&a->task)) a->task.owner = 0;
    if (holds_entry(a)) {
        g_target_table[a->target_index] = nullptr;
        target_slot_clear(a->target_index);
    }
    a->target_index = -1;
}

void target_slots_clear() {
    for (actor*& a : g_target_table) a = nullptr;
}
