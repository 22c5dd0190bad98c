// The cut-scene controller's flipping cards: two flat, two-sided card models of the project's
// own, loaded one by one when a controller starts and released when it ends. Shared by the game
// (model_bank_tables.h) and the data-pack writer (tools/content/cutscene_card_pack.h).
#pragma once

#include "wq_types.h"

inline constexpr u32 cutscene_card_group = 241;
inline constexpr const char* cutscene_card_pack_name = "polcard.bin";   // in "POL.HAB"; no texture file

enum : u32 {
    cutscene_card_lead_model = 2084,   // the first card, which turns fastest
    cutscene_card_model = 2085,        // the others
};
inline constexpr u32 cutscene_card_model_count = 2;
inline constexpr u32 cutscene_card_model_ids[cutscene_card_model_count] = { cutscene_card_lead_model,
                                                                            cutscene_card_model };

// A card in model units, centred on the origin in x and y, its face toward +z (the viewer, in
// view space) and its back toward -z; the controller scales it by 0.03.
inline constexpr f32 cutscene_card_half_width = 3.0f;
inline constexpr f32 cutscene_card_half_height = 4.0f;
inline constexpr f32 cutscene_card_half_depth = 0.05f;
