// The project's own models and their textures: what the data pack holds for them and how the
// game finds them, shared by the game and the data-pack writer (tools/content/model_pack.h).
//
// One model group: its pack in "POL.HAB" (a packed item: the directory of the group's models,
// then their data), its texture file in "TEX.HAB" (a packed item: the pixels of the group's
// pictures), and the group's texture record table below, which maps each model's texture
// reference to a texture-table entry and to its pixels inside the texture file.
#pragma once

#include "picture_texture.h"
#include "wq_types.h"

inline constexpr u32 model_content_group = 236;                       // a resident group
inline constexpr const char* model_content_pack_name = "polres.bin";     // in "POL.HAB"
inline constexpr const char* model_content_texture_name = "texres.bin";  // in "TEX.HAB"

enum : u32 {
    model_id_ground_tile = 1,   // a 4 x 4 unit ground tile, lying in y = 0
    model_id_box_prop = 2,      // a 1-unit crate resting on y = 0
    model_id_figure = 3,        // a low-polygon standing figure, 1.8 units tall
    // The stage's look (tools/content/stage_look_models.h), resident so that every scene's
    // letterbox, shade, rain and sky find them.
    model_id_rain_streak = 89,
    model_id_view_quad = 2421,   // the letterbox bar, the screen shade and the cover
    model_id_sky_dome = 6261,
    model_id_horizon_ring = 8735,
    // The player's hit marks, one per kind of blow (tools/content/hit_mark_models.h): resident,
    // since a creature can strike in every stage, mini game and scene that has players.
    model_hit_mark_first = 2408,
    model_hit_mark_last = 2418,
};
inline constexpr u32 model_hit_mark_count = model_hit_mark_last - model_hit_mark_first + 1;
inline constexpr u32 model_content_count = 7 + model_hit_mark_count;
// In pack order; the figure stays last (the bank's tests watch it appear with the group's last step).
inline constexpr u32 model_content_ids[model_content_count] = { model_id_ground_tile, model_id_box_prop, model_id_rain_streak,
                                                                model_id_view_quad, model_id_sky_dome, model_id_horizon_ring,
                                                                2408, 2409, 2410, 2411, 2412, 2413, 2414, 2415, 2416, 2417, 2418,
                                                                model_id_figure };
static_assert(model_content_ids[6] == model_hit_mark_first && model_content_ids[6 + model_hit_mark_count - 1] == model_hit_mark_last);

// Texture records of the group (16-bit R5G6B5 rectangles); a model's part names one by index.
enum : u32 {
    model_texture_ground = 0,
    model_texture_crate = 1,
    model_texture_cloth = 2,
};
inline constexpr u32 model_content_texture_count = 3;
inline constexpr u16 model_content_texture_format = 0x0901;   // layout 9 (rectangle), pixel format 1
inline constexpr picture_record model_content_textures[model_content_texture_count] = {
    { 64, 64, model_content_texture_format, 6000, 0 },
    { 32, 32, model_content_texture_format, 6001, 64 * 64 * 2 },
    { 32, 32, model_content_texture_format, 6002, 64 * 64 * 2 + 32 * 32 * 2 },
};
inline constexpr u32 model_content_texture_bytes = 64 * 64 * 2 + 2 * 32 * 32 * 2;
