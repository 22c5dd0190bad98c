// The extra-life animation's models: one model a frame, 51 frames for each player, drawn by
// hud_display.cpp from the player's base id. Player 0's last frame is player 1's first, so the
// run 4571..4671 holds 101 models and the shared one must serve as both an end and a start:
// the animation grows out of nothing and thins back to nothing. They belong to the word
// panels' model group (panel_model_content.h), which the word layer loads with every stage.
// Shared by the game and the data-pack writer (tools/content/extra_life_model_pack.h).
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 extra_life_model_base[2] = { 4571, 4621 };   // + frame
inline constexpr s32 extra_life_last_frame = 50;
inline constexpr u32 extra_life_frame_count = u32(extra_life_last_frame) + 1;
static_assert(extra_life_model_base[1] == extra_life_model_base[0] + u32(extra_life_last_frame),
              "the writer builds one model for player 0's last frame and player 1's first");
inline constexpr u32 extra_life_model_count = 2 * extra_life_frame_count - 1;

inline constexpr std::array<u32, extra_life_model_count> extra_life_model_ids = [] {
    std::array<u32, extra_life_model_count> ids{};
    for (u32 i = 0; i < extra_life_model_count; ++i) ids[i] = extra_life_model_base[0] + i;
    return ids;
}();

// The frame of the animation a model of the run shows, and for whom (the shared model is
// counted as player 1's first frame; it is the same shape as player 0's last).
struct extra_life_frame_of {
    u32 player;
    s32 frame;
};
constexpr extra_life_frame_of extra_life_frame_for_model(u32 index) {
    return index < u32(extra_life_last_frame) ? extra_life_frame_of{ 0, s32(index) }
                                              : extra_life_frame_of{ 1, s32(index - u32(extra_life_last_frame)) };
}

// What the animation shows: the text in letters of the panels' pixel font, pale on a halo in
// the player's colour, with sparks thrown out when it lands.
inline constexpr const char* extra_life_text = "1UP";
inline constexpr f32 extra_life_player_colours[2][3] = { { 1.0f, 0.3f, 0.2f }, { 0.25f, 0.55f, 1.0f } };
inline constexpr f32 extra_life_letter_colour[3] = { 1.0f, 1.0f, 0.75f };
inline constexpr f32 extra_life_spark_colour[3] = { 1.0f, 0.95f, 0.4f };
