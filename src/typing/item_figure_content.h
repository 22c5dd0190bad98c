// The figures the scene humans of the players' characters 57 and 58 become while a stage runs
// with stage mode flag 0x40 or 0x80 (items 14 and 15), as the data pack holds them and the game
// draws them; shared by the game and the data-pack writer (tools/content/item_figure_pack.h).
//
// Character 57 becomes kind 7 (the title zombie, group 146) or kind 52 (the versus typist, group
// 191); character 58 becomes kind 8 or kind 33, whose groups 147 and 172 the bank loads in place
// of 197. Both stand on the VS Boss host's tree at its size, so they play the motions kind 58
// plays, and each group also holds the body model_apply_mode_variant puts on bone 1.
#pragma once

#include <array>

#include "versus_figure_content.h"
#include "wq_types.h"

struct item_figure_def {
    s16 kind;
    u32 group;
    const char* pack_name;   // in "POL.HAB"; no texture file
    u32 first_model;         // bones 1..15 show first_model .. first_model + 14
    u32 body_model;          // worn on bone 1 while the flag is set
};

enum : u32 {
    item_figure_zombie = 0,     // kind 8: a zombie in the host's torn suit (flag 0x40)
    item_figure_survivor = 1,   // kind 33: a survivor in a field jacket (flag 0x80)
    item_figure_count = 2,
};
inline constexpr item_figure_def item_figures[item_figure_count] = {
    { 8, 147, "politm8.bin", 9360, 7535 },
    { 33, 172, "politm33.bin", 9375, 7115 },
};
inline constexpr u32 item_figure_part_count = versus_figure_part_count;
inline constexpr u32 item_figure_model_count = item_figure_part_count + 1;

// A group's models in pack order: the bones' parts, then the body.
inline constexpr std::array<u32, item_figure_model_count> item_figure_ids_of(const item_figure_def& f) {
    std::array<u32, item_figure_model_count> ids{};
    for (u32 i = 0; i < item_figure_part_count; ++i) ids[i] = f.first_model + i;
    ids[item_figure_part_count] = f.body_model;
    return ids;
}
inline constexpr std::array<u32, item_figure_model_count> item_figure_ids[item_figure_count] = {
    item_figure_ids_of(item_figures[0]), item_figure_ids_of(item_figures[1]),
};

inline const versus_figure_tree item_figure_trees[item_figure_count] = {
    versus_figure_tree{ item_figures[0].kind, item_figures[0].first_model },
    versus_figure_tree{ item_figures[1].kind, item_figures[1].first_model },
};
