// First-unit claims over the word-target table. Every index into the per-entry tables is
// checked: an actor outside the table (entry -1) reads as having no entry.
#include "target_slots.h"

#include "typing_matcher.h"
#include "typing_records.h"

// Keeps, for each player row, the first unit of the word in every table entry, so a new word is
// accepted only when its first key tells it apart from the others in the row. A claim works out
// the row and entry, scans that row for a conflict, and writes the unit only when it finds none.
u16 g_target_slot_first_unit[2][target_table_size] = {};
u32 g_target_slot_active[2][target_table_size] = {};
s32 g_target_last_lock[2] = { -1, -1 };

namespace {

bool entry_valid(s32 entry) { return entry >= 0 && entry < s32(target_table_size); }

} // namespace

void target_slot_clear(s32 entry) {
    if (!entry_valid(entry)) return;
    for (u32 row = 0; row < 2; ++row) {
        g_target_slot_first_unit[row][entry] = 0;
        g_target_slot_active[row][entry] = 0;
    }
}

void target_slots_reset() {
    for (u32 row = 0; row < 2; ++row) {
        for (u32 e = 0; e < target_table_size; ++e) {
            g_target_slot_first_unit[row][e] = 0;
            g_target_slot_active[row][e] = 0;
        }
    }
}

u32 target_units_conflict(u16 a, u16 b) {
    if (a == 0 || b == 0) return 0;
    if (a == kana_code_sokuon || b == kana_code_sokuon) return a == b ? 1 : 0;
    return typing_units_keys_disjoint(a, b) ? 0 : 1;
}

s32 target_entry_of(word_target* target) {
    const actor* a = target_actor(target);
    return a && entry_valid(a->target_index) ? a->target_index : -1;
}

u32 target_first_key_taken(u32 row, s32 entry, u16 unit) {
    if (row > 1) return 0;
    for (s32 e = 0; e < s32(target_table_size); ++e) {
        // The entry's own slot is skipped, so a target can claim again over the unit it recorded
        // before.
        if (e != entry && target_units_conflict(unit, g_target_slot_first_unit[row][e])) return 1;
    }
    return 0;
}

u32 target_first_key_claim_row(word_target* target, u32 row, u16 unit) {
    if (row > 1) return 0;
    const s32 entry = target_entry_of(target);
    if (target_first_key_taken(row, entry, unit)) return 0;
    // An empty unit conflicts with nothing, so claiming 0 succeeds and leaves the slot empty.
    if (entry >= 0) g_target_slot_first_unit[row][entry] = unit;
    return 1;
}

u32 target_first_key_claim(word_target* target, u16 unit) {
    u32 row = 0;
    if (target && target->shared) {
        const shared_word_block& b = *target->shared;
        // A current part out of range falls back to part 0 before it indexes players.
        const s32 part = b.current >= 0 && b.current < s32(shared_word_parts) ? b.current : 0;
        row = b.players[part] == 1 ? 1 : 0;
    }
    return target_first_key_claim_row(target, row, unit);
}
