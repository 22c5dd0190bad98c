// The body-part damage rows of every actor kind: per kind 16 rows (one per part id) of six
// model ids. Read by the hit code and by the content tools that author the damage models.
//
// A row is a run of damage models (ids above 2, each the part's model after one more hit)
// followed by an end code: 0 the part keeps its last model; 1 the last model cuts the part off
// with everything below it in the bone tree; 2 as the first value, an armoured part that hits
// do not change. A part's damage step indexes the row: (row[step], row[step + 1]) is the
// current model and what follows it; an index past the row reads 0.
#pragma once

#include "wq_types.h"

inline constexpr u32 part_damage_kind_count = 48;
inline constexpr u32 part_damage_part_count = 16;
inline constexpr u32 part_damage_row_length = 6;

enum : u16 {
    part_row_end = 0,        // the part stays on its last model
    part_row_severable = 1,  // reaching the last model severs the part
    part_row_armoured = 2,   // as the first value: hits have no effect on the part
};

struct part_damage_rows {
    u16 row[part_damage_part_count][part_damage_row_length];
};

// The common zombie's body: torso (1), head (2), the arm chains 3-5 and 6-8, the leg chains
// 10-12 and 13-15; parts 0 and 9 have no damage models.
inline constexpr part_damage_rows part_damage_kind0 = { {
    { 0, 0, 0, 0, 0, 0 },
    { 8848, 8849, 8850, 8851, 8852, 0 },
    { 8768, 8769, 8770, 8771, 0, 0 },
    { 8779, 8780, 8781, 8782, 8783, 1 },
    { 8868, 8869, 8870, 8871, 8872, 1 },
    { 8858, 8859, 8860, 0, 0, 0 },
    { 8773, 8774, 8775, 8776, 8777, 1 },
    { 8862, 8863, 8864, 8865, 8866, 1 },
    { 8854, 8855, 8856, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0 },
    { 8792, 8793, 8794, 8795, 8796, 0 },
    { 8762, 8763, 8764, 8765, 8766, 0 },
    { 8754, 0, 0, 0, 0, 0 },
    { 8786, 8787, 8788, 8789, 8790, 0 },
    { 8756, 8757, 8758, 8759, 8760, 0 },
    { 8752, 0, 0, 0, 0, 0 },
} };

// Kind 1: one arm that can be cut off, and an armoured forearm.
inline constexpr part_damage_rows part_damage_kind1 = { {
    {}, {}, {},
    { 8894, 8895, part_row_severable, 0, 0, 0 },
    {},
    { part_row_armoured, 0, 0, 0, 0, 0 },
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
} };

// Kind 3: both forearms armoured, nothing else changes.
inline constexpr part_damage_rows part_damage_kind3 = { {
    {}, {}, {}, {}, {},
    { part_row_armoured, 0, 0, 0, 0, 0 },
    {}, {},
    { part_row_armoured, 0, 0, 0, 0, 0 },
    {}, {}, {}, {}, {}, {}, {},
} };

// Kind 10: kind 0's rows but the torso's, whose first damaged hit opens the belly and bursts
// the zombie (the creature inside comes out of it).
inline constexpr part_damage_rows part_damage_kind10 = [] {
    part_damage_rows r = part_damage_kind0;
    const u16 torso[part_damage_row_length] = { 8874, 8875, part_row_end, 0, 0, 0 };
    for (u32 i = 0; i < part_damage_row_length; ++i) r.row[1][i] = torso[i];
    return r;
}();

// Kinds without damage models: every hit only takes hit points.
inline constexpr part_damage_rows part_damage_plain = {};

// By kind; several kinds share one table.
inline constexpr const part_damage_rows* part_damage_table[part_damage_kind_count] = {
    &part_damage_kind0, &part_damage_kind1, &part_damage_plain, &part_damage_kind3,
    &part_damage_plain, &part_damage_plain, &part_damage_kind0, &part_damage_plain,   // 6: kind 0's body
    &part_damage_plain, &part_damage_plain, &part_damage_kind10, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
    &part_damage_plain, &part_damage_plain, &part_damage_plain, &part_damage_plain,
};

// The row of a kind's part, or null for a kind or part outside the table.
inline const u16* part_damage_row(s32 kind, s32 part) {
    if (kind < 0 || u32(kind) >= part_damage_kind_count || part < 0 || u32(part) >= part_damage_part_count) return nullptr;
    const part_damage_rows* t = part_damage_table[kind];
    return t ? t->row[part] : nullptr;
}

// row[i], or 0 outside the row: the step after the last entry reads as the end code 0.
inline u16 part_damage_entry(const u16* row, s32 i) {
    return row && i >= 0 && u32(i) < part_damage_row_length ? row[i] : u16(0);
}

// The model a part shows after that many damage steps (each hit at step s shows row[s] and
// moves to s + 1): row[steps - 1], or 0 before the first step, past the row's models and
// outside the table.
inline u32 part_damage_model(s32 kind, s32 part, s32 steps) {
    const u16 model = part_damage_entry(part_damage_row(kind, part), steps - 1);
    return model > part_row_armoured ? model : 0;
}
