// The roster's rows as they are written down: the eighteen typing parameters and the source
// fields of the behaviour record, group by group, and the setters that copy each group into a
// typist's behaviour record.
#pragma once

#include "clone_typist.h"
#include "wq_types.h"

struct typist_roster_row {
    u16 params[clone_typist_param_count];
    struct { u16 low, high; s16 from; } speed_a, speed_b;                   // groups 1 and 2
    struct { u16 low, high; s16 unused; u16 words[4]; } accuracy;           // group 3
    struct { s16 kind; u16 words[3]; } slowdown;                            // group 4
    struct { u16 low, high; s16 penalty; const char* keys; } weak;          // group 5; keys may be null
    s16 special_fight_mode;                                                 // group 6
    struct { u16 speed_low, speed_high, accuracy_low, accuracy_high; s16 present; } category;   // group 7
    struct { u16 speed_low, speed_high, accuracy_low, accuracy_high; } stage4;                 // group 8
    s16 habits;                                                             // group 9
    struct { s16 mode, threshold; } follow;                                 // group 10
};

constexpr u32 typist_input_romaji = 0;
constexpr u32 typist_input_kana = 1;
extern const typist_roster_row typist_roster_romaji[typist_slot_count];
extern const typist_roster_row typist_roster_kana[typist_slot_count];

// One setter per field group, in group order; setter n's group is the record's validity bit n.
struct typist_setter_context {
    u32 slot;
    u32 input_method;
};
using typist_record_setter = void (*)(clone_typist_behaviour& record, const typist_roster_row& row,
                                      const typist_setter_context& context);
constexpr u32 typist_setter_count = 10;
extern const typist_record_setter record_setter_table[typist_setter_count];

// The weak keys a kana-key typist also stumbles on, written after the row's own: the last
// one is left out for slot 6.
constexpr char typist_kana_weak_extra[] = { 0x10, 0x12, 0x13, 0x11 };
constexpr u32 typist_kana_weak_slot_without_last = 6;
