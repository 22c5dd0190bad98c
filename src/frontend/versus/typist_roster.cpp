// Building the ten typist slots from a roster: the parameter blocks copied as they stand,
// each behaviour record written group by group by the setters (every group marked valid), and
// slot 9 from today's clone file.
#include "typist_roster.h"
#include "typist_roster_rows.h"

#include "player_clone.h"

#include <cstring>

namespace {

// The row table in use, romaji until typist_roster_build picks one. typist_roster_fill and
// typist_roster_apply both read it, so a call to either without a build works on the last roster
// chosen.
const typist_roster_row* g_roster = typist_roster_romaji;

// The record's fields are 32-bit; the roster's signed fields widen with their sign.
u32 widen(s16 v) { return u32(s32(v)); }

void set_speed_a(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    // A from of -1 is stored as 0xFFFFFFFF, while low and high are unsigned and gain only zero
    // bits.
    r.speed_a = { row.speed_a.low, row.speed_a.high, widen(row.speed_a.from) };
}
void set_speed_b(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.speed_b = { row.speed_b.low, row.speed_b.high, widen(row.speed_b.from) };
}
void set_accuracy(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.accuracy_low = row.accuracy.low;
    r.accuracy_high = row.accuracy.high;
    r.accuracy_unused = widen(row.accuracy.unused);
    std::memcpy(r.accuracy_unused_words, row.accuracy.words, sizeof r.accuracy_unused_words);
}
void set_slowdown(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.slowdown_kind = widen(row.slowdown.kind);
    std::memcpy(r.slowdown_unused, row.slowdown.words, sizeof r.slowdown_unused);
}
// The string is cut to the record's room, the kana-key extras included, and always ended.
void set_weak_keys(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context& c) {
    r.weak_accuracy_low = row.weak.low;
    r.weak_accuracy_high = row.weak.high;
    r.weak_speed_penalty = widen(row.weak.penalty);
    // Clearing the whole field supplies the ending zero wherever the copy stops.
    std::memset(r.weak_keys, 0, sizeof r.weak_keys);
    constexpr u32 room = sizeof r.weak_keys - 1;
    u32 n = 0;
    // A null string copies nothing, yet a kana typist still goes on to get the extra keys below.
    if (row.weak.keys)
        while (n < room && row.weak.keys[n]) {
            r.weak_keys[n] = row.weak.keys[n];
            ++n;
        }
    if (c.input_method != typist_input_kana) return;
    // The extras are a char array without an ending zero, so sizeof gives exactly 4 keys. Slot 6
    // takes 3 of them: 0x10, 0x12 and 0x13.
    u32 extra = sizeof typist_kana_weak_extra;
    if (c.slot == typist_kana_weak_slot_without_last) --extra;
    // n carries on from the row's own keys, so a long string leaves less room and the extras that
    // no longer fit are dropped.
    for (u32 i = 0; i < extra && n < room; ++i) r.weak_keys[n++] = typist_kana_weak_extra[i];
}
void set_special_fight(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.special_fight_mode = widen(row.special_fight_mode);
}
void set_category(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.category_speed_low = row.category.speed_low;
    r.category_speed_high = row.category.speed_high;
    r.category_accuracy_low = row.category.accuracy_low;
    r.category_accuracy_high = row.category.accuracy_high;
    r.category_data = widen(row.category.present);
}
void set_stage4(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.stage4_speed_low = row.stage4.speed_low;
    r.stage4_speed_high = row.stage4.speed_high;
    r.stage4_accuracy_low = row.stage4.accuracy_low;
    r.stage4_accuracy_high = row.stage4.accuracy_high;
}
void set_habits(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.habits = widen(row.habits);
}
void set_follow(clone_typist_behaviour& r, const typist_roster_row& row, const typist_setter_context&) {
    r.follow_mode = widen(row.follow.mode);
    r.follow_threshold = widen(row.follow.threshold);
}

} // namespace

// The position decides the bit: set_weak_keys at index 4 marks 0x10. A typist_setter_count above
// the number of entries listed would leave null pointers for typist_roster_apply to call.
const typist_record_setter record_setter_table[typist_setter_count] = {
    set_speed_a, set_speed_b, set_accuracy, set_slowdown, set_weak_keys,
    set_special_fight, set_category, set_stage4, set_habits, set_follow,
};

void typist_roster_apply(u32 slot) {
    if (slot >= typist_slot_count) return;
    clone_typist_behaviour& record = g_typist_behaviours[slot];
    // Clears the old validity bits as well, so the loop builds them up from 0 to 0x3FF.
    std::memset(&record, 0, sizeof record);
    // The method is read back from the roster pointer, not from the user's settings, so the extra
    // weak keys match the rows in use.
    const typist_setter_context context = { slot, g_roster == typist_roster_kana ? typist_input_kana : typist_input_romaji };
    for (u32 n = 0; n < typist_setter_count; ++n) {
        record_setter_table[n](record, g_roster[slot], context);
        record.valid |= 1u << n;
    }
}

void typist_roster_fill() {
    std::memset(g_typist_params, 0, sizeof g_typist_params);
    for (u32 i = 0; i < typist_slot_count; ++i) {
        std::memcpy(g_typist_params[i], g_roster[i].params, sizeof g_typist_params[i]);
        typist_roster_apply(i);
    }
}

void typist_roster_build(u32 input_method) {
    g_roster = input_method == typist_input_kana ? typist_roster_kana : typist_roster_romaji;
    typist_roster_fill();
    // The slots are cleared before the pointers go in, and slot 9's clone comes last so that
    // neither step overwrites it.
    std::memset(g_typist_slots, 0, sizeof g_typist_slots);
    for (u32 i = 0; i < typist_slot_count; ++i) {
        // The slot points at the shared arrays instead of copying them, so a later
        // typist_roster_apply to a fixed typist shows through it without a new build.
        g_typist_slots[i].params = g_typist_params[i];
        g_typist_slots[i].behaviour = &g_typist_behaviours[i];
    }
    // Without a clone file of today slot 9 keeps its empty row and cannot be chosen.
    clone_build_opponent(&g_typist_slots[9]);
}
