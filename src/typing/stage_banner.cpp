// The stage banner.
#include "stage_banner.h"

#include "game_state.h"
#include "light_faders.h"
#include "sound_cues.h"
#include "sprites.h"

// Runs a timed title picture over a dimmed scene. Preparation splits each light channel's distance
// to the dim level into equal steps, and the shared counter then decides whether a frame darkens,
// draws or brightens. The steps are added to the live tint, so prepare first and pass each frame
// number once, in order. The starting value lies past the end, so stepping unprepared reports the
// banner as over.
s32 g_banner_frame = banner_frames + 1;
f32 g_banner_fade_step[3] = {};

namespace {

constexpr u32 vs_boss_mode = 4;
constexpr u32 second_cast_mode = 7;
constexpr f32 banner_y = 360.0f;
constexpr f32 banner_uv_edge = 0.999f;   // keeps the texel row past the edge out of the quad

struct picture_swap {
    u32 from, to;
};
constexpr picture_swap mode7_pictures[] = {
    { 3348, 3512 }, { 3352, 3516 }, { 3441, 3520 }, { 3445, 3524 }, { 3934, 3528 },
    { 3938, 3532 }, { 4096, 3536 }, { 4105, 3540 }, { 4109, 3544 },
};

f32* tint_channel(u32 c) {
    f32* channels[3] = { &g_light_state.tint_red, &g_light_state.tint_green, &g_light_state.tint_blue };
    return channels[c];
}

} // namespace

// Each pair holds the first of four consecutive pictures: 3348 becomes 3512, and the caller then
// draws 3512 to 3515.
u32 hud_banner_picture_for_mode(u32 picture) {
    if (g_game_mode != second_cast_mode) return picture;
    for (const picture_swap& s : mode7_pictures)
        if (s.from == picture) return s.to;
    return picture;
}

void hud_stage_fade_prepare() {
    if (g_game_mode == vs_boss_mode) {
        // The next step call draws nothing, moves the counter to 181 and returns 1, so callers
        // need no special case.
        g_banner_frame = banner_frames;
        return;
    }
    g_banner_frame = 0;
    // From a tint of 1.0 the step is (1.0 - 0.4) / 30 = 0.02; a channel below 0.4 gets a negative
    // step and rises instead.
    for (u32 c = 0; c < 3; ++c) g_banner_fade_step[c] = (*tint_channel(c) - banner_dim_level) / banner_dim_frames;
}

u32 hud_stage_title_step(u32 picture, const sprite_params* record) {
    if (g_banner_frame > banner_frames) return 1;
    hud_stage_banner_frame(g_banner_frame, picture, record);
    ++g_banner_frame;
    return g_banner_frame >= banner_frames ? 1 : 0;
}

void hud_stage_banner_frame(s32 t, u32 picture, const sprite_params* record) {
    if (g_game_mode == vs_boss_mode) return;
    if (t < banner_dim_frames)
        for (u32 c = 0; c < 3; ++c) *tint_channel(c) -= g_banner_fade_step[c];
    if (t > banner_show_last)
        for (u32 c = 0; c < 3; ++c) *tint_channel(c) += g_banner_fade_step[c];
    if (t < banner_dim_frames || t > banner_show_last) return;
    picture = hud_banner_picture_for_mode(picture);
    if (t == banner_dim_frames) sound_play_cue(banner_cue);
    // A caller's record is drawn as it stands, without the picture swap.
    if (record) {
        sprite_draw_params(*record);
        return;
    }
    for (u32 k = 0; k < 4; ++k) {
        sprite_params p{};
        p.picture = s32(picture + k);
        p.x = 128.0f * f32(k + 1);
        p.y = banner_y;
        p.depth = 1.0f;
        p.scale_x = p.scale_y = 1.0f;
        p.u0 = p.v0 = 0.0f;
        p.u1 = p.v1 = banner_uv_edge;
        p.colour = 1;
        p.alpha = 1.0f;
        p.blend = -1;
        p.flags = 10;
        sprite_draw_uv(p);
    }
}
