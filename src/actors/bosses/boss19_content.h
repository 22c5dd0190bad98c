// The giant walker as the data pack holds it and the game poses it, shared by the game and the
// data-pack writer (tools/content/boss19_pack.h): its model type, which wears special enemy A's
// body (the same sixteen bones, feet 12 and 15, head 2, claw 5), the models of its own that the
// class draws (the head's damage steps, the claw's frames, the attachments and the hit mark),
// its model group and its motion set with the frames its states read.
#pragma once

#include <array>

#include "enemy_a_content.h"
#include "wq_types.h"

// Its own number, clear of 66 and 67, the bystanders whose nervous motions the scene humans'
// part hook knows by their model types.
inline constexpr s16 boss19_model_type = 74;

// The head as the gauge falls (1029 least hurt .. 1037), the claw's four frames, the
// attachment and the mark a shot leaves.
inline constexpr u32 boss19_head_first = 1029, boss19_head_last = 1037;
inline constexpr u32 boss19_claw_first = 1147, boss19_claw_last = 1150;
inline constexpr u32 boss19_decor_model = 973;
inline constexpr u32 boss19_mark_model = 1028;
inline constexpr u32 boss19_model_count = (boss19_head_last - boss19_head_first + 1) + (boss19_claw_last - boss19_claw_first + 1) + 2;
constexpr std::array<u32, boss19_model_count> boss19_make_model_ids() {
    std::array<u32, boss19_model_count> out{};
    u32 n = 0;
    out[n++] = boss19_mark_model;
    for (u32 id = boss19_head_first; id <= boss19_head_last; ++id) out[n++] = id;
    for (u32 id = boss19_claw_first; id <= boss19_claw_last; ++id) out[n++] = id;
    out[n++] = boss19_decor_model;
    return out;
}
inline constexpr auto boss19_model_ids = boss19_make_model_ids();
inline constexpr u32 boss19_group = 283;
inline constexpr const char* boss19_pack_name = "polboss19.bin";   // in "POL.HAB"; no texture file

// Where our story meets it: story stage 4's last area, which reaches both of its VS Boss chapters
// (5 and 6; the two areas that would mark one each are not in our stages).
inline constexpr u32 boss19_story_stage = 4, boss19_story_area = 4;

// Its motions are motion set boss19_motion_set (model_bank_tables.h lists them with their frame
// counts, each at least as long as the frames the states read).
inline constexpr u16 boss19_motion_set = 41;
inline constexpr const char* boss19_motion_set_name = "mboss19.bin";   // in "MOT.HAB"
