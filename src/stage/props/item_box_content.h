// The item boxes' models and the drop gem, in the item box model group (prop_content.h): shared
// by the game and the data-pack writer (tools/content/item_box_model_pack.h).
#pragma once

#include <array>

#include "prop_content.h"
#include "wq_types.h"

inline constexpr const char* item_box_model_pack_name = "politembox.bin";   // in "POL.HAB"

inline constexpr u32 item_gem_model = 4355;           // the drop table's plain gem
inline constexpr u32 item_box_shadow_small = 4406;    // the small boxes' shadow (the big one is 4405)
inline constexpr u32 item_box_crate_model = 6270;     // a wooden crate with a lid, closed
inline constexpr u32 item_box_chest_model = 6271;     // a banded chest, closed
inline constexpr u32 item_box_gift_model = 6272;      // a ribboned gift box, closed
inline constexpr u32 item_box_plain_open_model = 6843;   // the plain wooden box cracked (a box wall's first shot)
inline constexpr u32 item_box_plain_model = 6845;     // a plain wooden box (a box wall's boxes)

inline constexpr std::array<u32, 7> item_box_model_ids = {
    item_gem_model,       item_box_shadow_small,     item_box_crate_model, item_box_chest_model,
    item_box_gift_model,  item_box_plain_open_model, item_box_plain_model,
};
