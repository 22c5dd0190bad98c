// The set pieces' models in model group 271 (set_piece_model_group): the players' car and the
// second car with their parts, the windscreen and its 45 pieces, the dust, the wreck's fire, the
// carrier, the path model, the elevator with its doors and its floor digits, the tower pieces,
// the gimmicks' explosion flipbook, the sparks of the fountain (prop kind 55) and the car that
// burns out in the street (type 0x27), and the low loader of a carrier gimmick. Shared by the
// game and the data-pack writer.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 set_piece_model_group = 271;
inline constexpr const char* set_piece_pack_name = "polsetpc.bin";   // in "POL.HAB"; no texture file

struct set_piece_model_run { u32 first, count; };
inline constexpr set_piece_model_run set_piece_model_runs[] = {
    { 5668, 8 },     // body, wheels and their halves, glass, tyres
    { 2255, 2 },     // seats
    { 2307, 2 },     // steering wheels
    { 2309, 12 },    // dust
    { 5283, 40 },    // the fire's first frames
    { 7652, 40 },    // the fire's loop
    { 2980, 8 },     // flames
    { 2302, 1 }, { 5369, 2 }, { 2253, 1 }, { 2250, 1 },   // the second car, its shadow
    { 2304, 2 },     // windscreen intact, broken
    { 2257, 45 },    // windscreen pieces
    { 6924, 1 }, { 6448, 1 },                             // carrier, path model
    { 6632, 1 }, { 2873, 4 }, { 2827, 40 },               // elevator, doors, floor digits
    { 6633, 2 }, { 6625, 1 }, { 3448, 1 }, { 2527, 1 }, { 2080, 1 }, { 2082, 1 },   // towers
    { 6174, 61 },    // explosion
    { 4153, 94 },    // the blast of a carrier or a timed gimmick (impact kind 68)
    { 639, 44 },     // a moving carrier's two flame flipbooks
    { 420, 48 },     // the rooftop fountain's sparks
    { 49, 1 }, { 57, 1 },                                 // the street's car, whole and burnt out
    { 6737, 2 },                                          // the barrier arm (type 0x44 variant 3) and a shop sign
    { 5221, 2 },                                          // the roller shutters (variant 0, trees 2 and 3)
    { 6929, 1 },                                          // the low loader that carries the giant walker in
};
inline constexpr u32 set_piece_model_count = [] {
    u32 n = 0;
    for (const set_piece_model_run& r : set_piece_model_runs) n += r.count;
    return n;
}();
inline constexpr auto set_piece_model_ids = [] {
    std::array<u32, set_piece_model_count> ids{};
    u32 k = 0;
    for (const set_piece_model_run& r : set_piece_model_runs)
        for (u32 i = 0; i < r.count; ++i) ids[k++] = r.first + i;
    return ids;
}();
