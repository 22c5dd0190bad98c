#include "tutorial_hud.h"

#include "frontend_services.h"
#include "game_state.h"
#include "hud_layout.h"
#include "skip_prompt.h"
#include "sprites.h"
#include "stage_services.h"
#include "tutorial_display.h"
#include "tutorial_lessons.h"
#include "tutorial_state.h"

namespace {

constexpr f32 caption_depth = 5.0f;
constexpr f32 review_x = 376.0f, review_y = 100.0f;
constexpr u32 prompt_pictures[3] = { tutorial_prompt_type_key, tutorial_prompt_watch, tutorial_prompt_enter };

u32 lesson() { return u32(g_lesson_mode) < tutorial_lesson_count ? u32(g_lesson_mode) : 0; }

// A picture by its top-left corner; its rectangle on the screen.
screen_rect caption_draw(u32 picture, f32 x, f32 y) {
    sprite_draw(picture, x, y, caption_depth, 1.0f, 1.0f, 0, 0);
    return tutorial_picture_rect(picture, x, y, 1.0f);
}

} // namespace

// Round the prompt (120, 112) on the left, under the title (102, 58), whose top lies on the
// letterbox bar's edge, and round the caption (376, 72) on the right, whose bottom edge stays
// above the part list's first item (y 104) by lying on the caption's empty foot; an edge's outer
// side lies 8 pixels past x1 and y1.
const menu_frame_rect tutorial_hud_frames[2] = {
    { 112.0f, 104.0f, 360.0f, 144.0f },
    { 368.0f, 64.0f, 624.0f, 96.0f },
};

u32 tutorial_prompt_picture(s32 field, bool skip_offered) {
    if (skip_offered) return tutorial_prompt_enter;
    return field >= 1 && field <= 3 ? prompt_pictures[field - 1] : 0;
}

bool tutorial_skip_offered() { return g_event_skip_allowed && !g_event_skip && !g_skip_prompt_used; }

void tutorial_hud_draw() {
    if (g_event_flags[tutorial_flag_hud_off] || (lesson() == 2 && g_event_flags[tutorial_flag_drill])) return;
    const u32 l = lesson();
    // The zombies' words keep clear of the title and prompt column and of the caption column.
    screen_rect left = caption_draw(tutorial_lessons[l].title_picture, 102.0f, 58.0f);
    const u32 prompt = tutorial_prompt_picture(g_tutorial.hold_prompt, tutorial_skip_offered());
    if (prompt) left = screen_rect_union(left, caption_draw(prompt, tutorial_prompt_x, tutorial_prompt_y));
    hud_overlay_set(left, hud_overlay_title);
    const u32 picture = tutorial_section_picture(l, g_script_section, g_tutorial.stats.counters[drill_level_byte]);
    if (picture) {
        screen_rect right = caption_draw(picture, 376.0f, 72.0f);
        if (l == 1 && g_event_flags[tutorial_flag_drill] && drill_review_pending(g_tutorial.stats))
            right = screen_rect_union(right, caption_draw(tutorial_picture_review, review_x, review_y));
        hud_overlay_set(right, hud_overlay_caption);
    }
    for (const menu_frame_rect& f : tutorial_hud_frames) menu_draw_frame(f);
}
