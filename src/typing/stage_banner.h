// The stage banner: the scene light dims toward 0.4, the stage's four-part title picture shows
// for two seconds with a cue, and the light comes back, over 180 frames. Boss and enemy code
// start it with hud_stage_fade_prepare and step it once a frame with hud_stage_title_step (or
// draw a frame of their own counter with hud_stage_banner_frame). One banner runs at a time:
// its frame and fade steps are shared.
#pragma once

#include "texture_table.h"
#include "wq_types.h"

constexpr s32 banner_frames = 180;
constexpr s32 banner_dim_frames = 30;        // darkening: frames 0..29
constexpr s32 banner_show_last = 150;        // the picture: frames 30..150; brightening 151..179
constexpr f32 banner_dim_level = 0.4f;
constexpr u32 banner_cue = 0x436A9;          // at frame 30

extern s32 g_banner_frame;                   // 0..180; past 180 the banner is over
extern f32 g_banner_fade_step[3];            // red, green, blue: what one frame takes off the tint

void hud_stage_fade_prepare();
// 1 when the banner is over; the caller calls it once a frame until then. A null record draws
// the picture's four parts side by side.
u32 hud_stage_title_step(u32 picture, const sprite_params* record);
void hud_stage_banner_frame(s32 frame, u32 picture, const sprite_params* record);
// The picture game mode 7 shows in place of a stage's banner picture (others unchanged).
u32 hud_banner_picture_for_mode(u32 picture);
