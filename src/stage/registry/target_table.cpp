// The word-target table: the actors whose words can be typed, by entry.
#include "actor_record.h"
#include "actor_registry.h"
#include "panel_layout.h"
#include "target_slots.h"

actor* g_target_table[target_table_size] = {};

namespace {
bool holds_entry(const actor* a) {
    return a->target_index >= 0 && a->target_index < s32(target_table_size) && g_target_table[a->target_index] == a;
}
} // namespace

s32 target_slot_add(actor* a) {
    if (!a) return s32(target_table_size);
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
