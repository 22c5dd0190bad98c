// The title's overlay: over frames 801..860 the scene light dims and the five logo strips fade
// in; from 861 on the logo and the prompt stay.
#include "game_state.h"
#include "light_faders.h"
#include "picture_content.h"
#include "render_states.h"
#include "sound_cues.h"
#include "sprites.h"
#include "title_scene.h"

namespace {
constexpr u32 overlay_layer = 15;
constexpr u32 strip_count = 5;
constexpr f32 strip_width = 128.0f;
constexpr f32 fade_frames = 60.0f;
// The dimming of each fade frame: 0.4, 0.4 and 0.3 over the 60 frames.
constexpr f32 dim_red = 0.0066667f, dim_green = 0.0066667f, dim_blue = 0.005f;
constexpr f32 prompt_x = 319.0f, prompt_y = 426.0f;
} // namespace

void title_overlay_draw(task_header*) {
    const u32 t = g_scene_timer;
    render_set_sprite_layer(overlay_layer);
    if (t > title_logo_frame && t <= title_fade_last) {
        g_light_state.tint_red -= dim_red;
        g_light_state.tint_green -= dim_green;
        g_light_state.tint_blue -= dim_blue;
        const f32 alpha = f32(t - title_logo_frame) / fade_frames;
        for (u32 i = 0; i < strip_count; ++i)
            sprite_draw_alpha(picture_title_strip0 + i, strip_width * f32(i), 0.0f, 1.0f, 1.0f, 1.0f, alpha, 0);
    }
    if (t == title_logo_frame) sound_play_cue(title_voice_cue);
    if (t > title_fade_last) {
        for (u32 i = 0; i < strip_count; ++i)
            sprite_draw(picture_title_strip0 + i, strip_width * f32(i), 0.0f, 1.0f, 1.0f, 1.0f, 0, 0);
        sprite_draw(picture_title_prompt, prompt_x, prompt_y, 1.0f, 1.0f, 1.0f, 0, 0);
    }
    render_set_sprite_layer(0);
}
