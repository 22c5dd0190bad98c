// Area scenery tables: a stage's static scenery cut into pieces (models), and per scenery area
// a row of the pieces it shows. One header for the game (area_scenery.cpp) and the data-pack
// writer (tools/content/scenery_pack.h), so that the pieces the rows name are the models the
// pack holds.
//
// The scenery pieces of a stage sit in a model group numbered 258 or above: the bank's map then
// says "loaded by itself", and each piece is loaded and freed alone as the areas change.
#pragma once

#include <initializer_list>
#include <iterator>

#include "wq_types.h"

constexpr u32 scenery_row_width = 12;   // a row's list ends at the first -1 or after 12 entries
constexpr s16 scenery_row_end = -1;
constexpr u32 scenery_stage_count = 17;   // stage ids 0..16
constexpr u32 scenery_group_alone_from = 258;   // a map value from here on: the model loads by itself

struct scenery_row {
    s16 piece[scenery_row_width];
};

enum : s16 {
    scenery_kind_plain = 0,
    scenery_kind_point_lit = 1,   // lit by the point lights while they are on
    scenery_kind_layer_7 = 2,     // drawn on model layer 7
};

struct scenery_piece {
    s16 model;
    s16 kind;
};

// A stage's pair of tables with their lengths: an area or a piece index from the event script
// is checked against them before it is read.
struct scenery_tables {
    const scenery_row* rows;
    u32 row_count;
    const scenery_piece* pieces;
    u32 piece_count;
};

// ---- Stage 0: the corridor (x -50..50, floor y = 0, from z = 0 to z = -1000) ----------------
// Three scenery areas along it: the street (z 0..-350), the lamp-lit yard (z -350..-700) and
// the gate (z -700..-1000). Area 0 is empty: the script preloads area 1 and switches to it.

inline constexpr u32 scenery_stage0_group = 300;
inline constexpr const char* scenery_stage0_pack_name = "polscene0.bin";   // in "POL.HAB"

enum : s16 {
    scenery_model_floor_street = 6301,
    scenery_model_floor_yard = 6302,
    scenery_model_floor_gate = 6303,
    scenery_model_left_wall_near = 6304,    // z 0..-700, shared by the street and the yard
    scenery_model_right_wall_near = 6305,
    scenery_model_left_wall_far = 6306,     // z -700..-1000
    scenery_model_right_wall_far = 6307,
    scenery_model_crates = 6308,
    scenery_model_lamps = 6309,
    scenery_model_fence = 6310,             // translucent, drawn on layer 7
    scenery_model_gate = 6311,
    scenery_model_pillars = 6312,
    scenery_model_lake_bank = 6313,         // story stage 1's lake arena (special enemy A's)
    scenery_model_lake_water = 6314,        // translucent, drawn on layer 7
    scenery_model_tunnel = 6315,            // story stage 4's tunnel: its floor, walls, vault and end
    // 6316..6337 are the set-piece door frame's (tree 12): the later scenery pieces go on at 6340.
    scenery_model_tunnel_lamps = 6340,      // the lamps along its vault
    scenery_model_marsh_spit = 6341,        // story stage 1's marsh arena (special enemy A's second)
    scenery_model_marsh_water = 6342,       // translucent, drawn on layer 7
    scenery_model_boss19_field = 6343,      // story stage 4's giant walker's field, far off the corridor
    scenery_model_chain_lake_bank = 6344,   // story stage 2's chain's lake: its bed and bank
    scenery_model_chain_lake_water = 6345,  // translucent, drawn on layer 7
    scenery_model_chain_field = 6346,       // the chain's second route: the earth it burrows through
    scenery_model_enemy_b_square = 6350,    // story stage 5's square, where special enemy B fights
    scenery_model_orb_boss_heights = 6352,  // story stage 3's heights, where the orb boss fights
};

inline constexpr scenery_piece scenery_stage0_pieces[] = {
    { scenery_model_floor_street, scenery_kind_plain },     // 0
    { scenery_model_floor_yard, scenery_kind_plain },       // 1
    { scenery_model_floor_gate, scenery_kind_plain },       // 2
    { scenery_model_left_wall_near, scenery_kind_plain },   // 3
    { scenery_model_right_wall_near, scenery_kind_plain },  // 4
    { scenery_model_left_wall_far, scenery_kind_plain },    // 5
    { scenery_model_right_wall_far, scenery_kind_plain },   // 6
    { scenery_model_crates, scenery_kind_plain },           // 7
    { scenery_model_lamps, scenery_kind_point_lit },        // 8
    { scenery_model_fence, scenery_kind_layer_7 },          // 9
    { scenery_model_gate, scenery_kind_plain },             // 10
    { scenery_model_pillars, scenery_kind_plain },          // 11
    { scenery_model_lake_bank, scenery_kind_plain },        // 12
    { scenery_model_lake_water, scenery_kind_layer_7 },     // 13
    { scenery_model_tunnel, scenery_kind_plain },           // 14
    { scenery_model_tunnel_lamps, scenery_kind_point_lit }, // 15
    { scenery_model_marsh_spit, scenery_kind_plain },       // 16
    { scenery_model_marsh_water, scenery_kind_layer_7 },    // 17
    { scenery_model_boss19_field, scenery_kind_plain },     // 18
    { scenery_model_chain_lake_bank, scenery_kind_plain },  // 19
    { scenery_model_chain_lake_water, scenery_kind_layer_7 }, // 20
    { scenery_model_chain_field, scenery_kind_plain },      // 21
    { scenery_model_enemy_b_square, scenery_kind_plain },   // 22
    { scenery_model_orb_boss_heights, scenery_kind_plain }, // 23
};

// A row from its pieces, the rest of its 12 entries -1.
constexpr scenery_row scenery_make_row(std::initializer_list<s16> pieces) {
    scenery_row row{};
    u32 i = 0;
    for (s16 p : pieces)
        if (i < scenery_row_width) row.piece[i++] = p;
    for (; i < scenery_row_width; ++i) row.piece[i] = scenery_row_end;
    return row;
}
// Stage 0's scenery areas, as its event script names them.
enum : u32 {
    scenery_stage0_street = 1,
    scenery_stage0_yard = 2,
    scenery_stage0_gate = 3,
    scenery_stage0_lake = 4,
    scenery_stage0_tunnel = 5,
    scenery_stage0_marsh = 6,
    scenery_stage0_boss19_field = 7,
    scenery_stage0_chain_lake = 8,
    scenery_stage0_chain_field = 9,
    scenery_stage0_enemy_b_square = 10,
    scenery_stage0_orb_boss_heights = 11,
};
inline constexpr scenery_row scenery_stage0_rows[] = {
    scenery_make_row({}),                    // area 0: nothing
    // The street, with the yard (its floor, lamps and fence) and the gate's stretch seen ahead:
    // without the gate, the flight to the yard looks down the walls into black at their end.
    scenery_make_row({ 0, 3, 4, 7, 1, 8, 9, 2, 5, 6, 10, 11 }),
    // The yard, with the gate's floor, its walls, gate and pillars seen ahead: the camera's
    // flight to the gate looks down them before the gate's area is switched to.
    scenery_make_row({ 1, 3, 4, 8, 9, 2, 5, 6, 10, 11 }),
    scenery_make_row({ 2, 5, 6, 10, 11 }),   // the gate
    scenery_make_row({ 12, 13 }),            // story stage 1's lake arena, far off the corridor
    scenery_make_row({ 14, 15 }),            // story stage 4's tunnel, beside the corridor
    scenery_make_row({ 16, 17 }),            // story stage 1's marsh arena, far off the corridor
    scenery_make_row({ 18 }),                // story stage 4's giant walker's field, far off the corridor
    scenery_make_row({ 19, 20 }),            // story stage 2's chain's lake, far off the corridor
    scenery_make_row({ 21 }),                // its field, where the chain's second form burrows
    scenery_make_row({ 22 }),                // story stage 5's square, far off the corridor
    scenery_make_row({ 23 }),                // story stage 3's heights, far off the corridor
};

// The models of stage 0's scenery group, in pack order.
inline constexpr u32 scenery_stage0_model_count = std::size(scenery_stage0_pieces);
constexpr auto scenery_stage0_make_ids() {
    struct ids {
        u32 id[scenery_stage0_model_count];
    } out{};
    for (u32 i = 0; i < scenery_stage0_model_count; ++i) out.id[i] = u32(scenery_stage0_pieces[i].model);
    return out;
}
inline constexpr auto scenery_stage0_model_ids = scenery_stage0_make_ids();

// Per stage id; the story stages 1..6 (until they have their own), the drills' stage 7, the
// courses' stage 9, the goal courses' stage 10, stage 11, the attract scenes' stages 14 and 15
// and the mini-game stage 16 play on stage 0's scenery. A stage without scenery has no rows.
inline constexpr scenery_tables scenery_stage0_tables = { scenery_stage0_rows, std::size(scenery_stage0_rows),
                                                          scenery_stage0_pieces, std::size(scenery_stage0_pieces) };
inline constexpr scenery_tables scenery_none = { nullptr, 0, nullptr, 0 };
inline constexpr scenery_tables scenery_stage_tables[scenery_stage_count] = {
    scenery_stage0_tables, scenery_stage0_tables, scenery_stage0_tables, scenery_stage0_tables, scenery_stage0_tables,
    scenery_stage0_tables, scenery_stage0_tables, scenery_stage0_tables, scenery_none,          scenery_stage0_tables,
    scenery_stage0_tables, scenery_stage0_tables, scenery_none,          scenery_none,          scenery_stage0_tables,
    scenery_stage0_tables, scenery_stage0_tables,
};
// The title's set (its models are the title stage's, title_content.h): one row, the ground,
// the graves, the ruins and the dead trees round the zombies' square.
inline constexpr scenery_piece scenery_title_pieces[] = {
    { 6169, scenery_kind_plain }, { 6360, scenery_kind_plain }, { 6361, scenery_kind_plain }, { 6369, scenery_kind_plain },
};
inline constexpr scenery_row scenery_title_rows[] = { scenery_make_row({ 0, 1, 2, 3 }) };
inline constexpr scenery_tables scenery_title_tables = { scenery_title_rows, std::size(scenery_title_rows),
                                                         scenery_title_pieces, std::size(scenery_title_pieces) };
