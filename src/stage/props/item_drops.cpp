// The drop a prop leaves from the stage's drop table, and the drop models by item index.
#include "items.h"

#include "game_state.h"
#include "prop_record.h"
#include "item_box_content.h"
#include "wq_math.h"

namespace {

// A drop row: four item indices (-1 nothing) and their cumulative bounds, the last the total.
struct drop_row {
    s8 item[4];
    // Each slot's weight is its bound less the one before, so { 6, 7, 13, 14 } stands for weights
    // 6, 1, 6 and 1 out of 14. The bounds must not fall from left to right, and a last bound of 0
    // or less makes the row drop nothing.
    s8 bound[4];
};

const drop_row stage0_drops[] = {
    { { 3, 4, 16, 17 }, { 6, 7, 13, 14 } },
    { { -1, 3, 4, 0 }, { 4, 7, 9, 10 } },
    { { 2, 3, 1, 0 }, { 5, 8, 9, 10 } },
    { { -1, 0, 3, 19 }, { 6, 8, 9, 10 } },
};
// An index may fill several slots to gather weight: in { 0, 0, 3, 21 } with { 4, 8, 9, 10 }, index
// 0 comes up for 8 draws in 10. The last row gives 13 whatever the draw.
const drop_row stage1_drops[] = {
    { { 3, 4, 0, -1 }, { 5, 7, 9, 12 } },
    { { 2, 3, 4, 1 }, { 4, 8, 10, 11 } },
    { { -1, 3, 7, 0 }, { 5, 8, 9, 10 } },
    { { 0, 3, 4, 18 }, { 4, 7, 9, 10 } },
    { { 3, 3, 8, 1 }, { 4, 8, 9, 10 } },
    { { -1, 0, 4, 20 }, { 6, 8, 9, 10 } },
    { { 2, 4, 10, 0 }, { 4, 7, 8, 10 } },
    { { 3, 0, 11, 17 }, { 5, 8, 9, 10 } },
    { { -1, 3, 4, 1 }, { 3, 6, 9, 10 } },
    { { 0, 0, 3, 21 }, { 4, 8, 9, 10 } },
    { { 13, 13, 13, 13 }, { 1, 2, 3, 4 } },
};
const drop_row stage2_drops[] = {
    { { 3, 4, 0, -1 }, { 4, 6, 8, 10 } },
    { { 1, 3, 4, 0 }, { 1, 5, 8, 10 } },
    { { 2, 3, 9, 19 }, { 3, 7, 8, 9 } },
    { { -1, 3, 4, 0 }, { 4, 7, 9, 10 } },
    { { 0, 3, 12, 17 }, { 4, 8, 9, 10 } },
    { { 3, 4, 5, 22 }, { 4, 7, 8, 10 } },
    { { -1, 0, 3, 23 }, { 5, 7, 9, 10 } },
};
const drop_row stage3_drops[] = {
    { { 3, 4, 0, -1 }, { 4, 6, 8, 10 } },
    { { 2, 3, 4, 1 }, { 3, 6, 9, 10 } },
    { { 0, 3, 6, 18 }, { 4, 7, 8, 10 } },
    { { -1, 3, 4, 24 }, { 4, 7, 9, 10 } },
    { { 3, 4, 14, 0 }, { 4, 7, 8, 10 } },
    { { 2, 0, 3, 25 }, { 3, 6, 9, 10 } },
    { { -1, 4, 15, 20 }, { 5, 8, 9, 10 } },
    { { 3, 3, 26, 27 }, { 4, 8, 9, 10 } },
    { { 0, 4, 28, 1 }, { 4, 7, 9, 10 } },
    { { 3, 29, 30, 21 }, { 5, 7, 9, 10 } },
};
const drop_row stage4_drops[] = {
    { { 3, 4, 0, 1 }, { 4, 7, 9, 10 } },
    { { -1, 3, 31, 19 }, { 4, 7, 9, 10 } },
    { { 0, 4, 32, 17 }, { 4, 7, 9, 10 } },
};
const drop_row stage5_drops[] = {
    { { 3, 4, 0, 1 }, { 4, 7, 9, 10 } },
    { { -1, 3, 4, 20 }, { 4, 7, 9, 10 } },
    { { 2, 0, 3, 21 }, { 3, 6, 9, 10 } },
    { { 3, 4, 9, 18 }, { 4, 7, 9, 10 } },
};

struct drop_table {
    const drop_row* rows;
    u32 count;
};
// Takes N from the array itself, so a row added to a stage's table is counted without a second
// edit.
template <u32 N> constexpr drop_table table_of(const drop_row (&r)[N]) { return { r, N }; }
// Indexed by g_stage, so the order here must stay the stage order.
const drop_table drop_tables[] = {
    table_of(stage0_drops), table_of(stage1_drops), table_of(stage2_drops),
    table_of(stage3_drops), table_of(stage4_drops), table_of(stage5_drops),
};
constexpr u32 drop_stage_count = sizeof drop_tables / sizeof drop_tables[0];

// Run first by prop_drop_choose, so that each of its early returns leaves a complete empty drop
// and nothing of an earlier one.
void drop_nothing(prop_record* p) {
    p->item = -1;
    p->model = 0;
    p->second_model = 0;
    p->scale2 = 1.0f;
}

} // namespace

// Entry 0 is the plain gem; entries 1..21 show the item kind of their number with the reward's
// model (kind 13 has none and shows the gem); the entries past 21 are gems of other sizes.
const item_model_entry g_item_models[item_model_entry_count] = {
    { s16(item_gem_model), -1, 1.0f, 0 },
    { 7141, -1, 1.0f, 1 },  { 7133, -1, 1.0f, 2 },  { 7142, -1, 1.0f, 3 },  { 7129, -1, 1.0f, 4 },
    { 7140, -1, 1.0f, 5 },  { 7130, -1, 1.0f, 6 },  { 7125, -1, 1.0f, 7 },  { 7126, -1, 1.0f, 8 },
    { 7124, -1, 1.0f, 9 },  { 7136, -1, 1.0f, 10 }, { 7131, -1, 1.0f, 11 }, { 7135, -1, 1.0f, 12 },
    { s16(item_gem_model), -1, 1.0f, 13 },          { 7139, -1, 1.0f, 14 }, { 7138, -1, 1.0f, 15 },
    { 7143, -1, 1.0f, 16 }, { 7128, -1, 1.0f, 17 }, { 7134, -1, 1.0f, 18 }, { 7132, -1, 1.0f, 19 },
    { 7123, -1, 1.5f, 20 }, { 7127, -1, 1.5f, 21 },
    { s16(item_gem_model), -1, 1.25f, 0 }, { s16(item_gem_model), -1, 1.5f, 0 },
    { s16(item_gem_model), -1, 1.75f, 0 }, { s16(item_gem_model), -1, 2.0f, 0 },
    { s16(item_gem_model), 7142, 1.0f, 0 }, { s16(item_gem_model), 7129, 1.0f, 0 },
    { s16(item_gem_model), 7141, 1.0f, 0 }, { s16(item_gem_model), -1, 0.75f, 0 },
    { s16(item_gem_model), -1, 0.5f, 0 },   { s16(item_gem_model), 7143, 1.5f, 0 },
    { s16(item_gem_model), 7133, 1.25f, 0 },
};

void prop_drop_choose(prop_record* p, s32 row) {
    drop_nothing(p);
    if (g_stage >= drop_stage_count) return;
    const drop_table& t = drop_tables[g_stage];
    // The sign is tested before the cast, which would turn a negative row into a huge unsigned
    // one.
    if (row < 0 || u32(row) >= t.count) return;
    const drop_row& d = t.rows[row];
    // Keeps the modulo below from dividing by zero.
    if (d.bound[3] <= 0) return;
    const s32 r = wqRand(0, 32767) % d.bound[3];
    s32 index = -1;
    // The first bound above r wins. With { 6, 7, 13, 14 }, r runs over 0..13: 5 takes the first
    // slot, 6 fails 6 > 6 and takes the second, and 13 takes the last.
    for (u32 j = 0; j < 4; ++j)
        if (d.bound[j] > r) {
            index = d.item[j];
            break;
        }
    // A drawn -1 ends here with the empty drop still in place; the upper check keeps the model
    // table from being read past its end.
    if (index < 0 || u32(index) >= item_model_entry_count) return;
    const item_model_entry& e = g_item_models[index];
    // The table index is stored, not an item kind: a drawn 24 stays 24 and brings the gem model at
    // scale 1.75.
    p->item = s8(index);
    p->model = e.model;
    p->second_model = e.second_model;
    p->scale2 = e.scale;
}
