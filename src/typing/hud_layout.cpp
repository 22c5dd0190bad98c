// The HUD elements' rectangles, gathered for the word panel layout.
#include "hud_layout.h"

#include "credits.h"
#include "game_state.h"
#include "hud_display.h"
#include "hud_stage.h"
#include "hud_stage_intro.h"
#include "player_avatar.h"
#include "player_records.h"
#include "stage_services.h"

namespace {

// Gathers the screen rectangles that words must avoid, asking each HUD module for its own and
// adding the overlay slots. Drawing code stamps a slot with the current frame through
// hud_overlay_set, and hud_rects_collect reads it back through hud_overlay_get, so an item that is
// no longer drawn drops out by itself.
struct overlay {
    screen_rect rect;
    u32 frame;
    bool set;
};
overlay overlays[hud_overlay_slot_count];

// The capacity covers two players' three elements, the clock and seven overlays, 14 in all;
// anything beyond it is dropped silently.
void add(hud_rect_list& out, const screen_rect& r, u8 element, u32 player) {
    if (out.count < hud_rect_capacity) out.rects[out.count++] = { r, element, u8(player) };
}

bool counts_as_playing(const player_record& r) {
    return r.state == player_state_playing || r.state == player_state_continue;
}

// The credit panel of a player who has not joined (drawn by the join attempt while the stage
// lets players join) or who is counting down to continue.
bool credit_panel_state(const player_record& r) {
    if (g_scene != scene_stage_play) return false;
    // The stage flag matters only for a player who has not joined; a continue countdown shows its
    // panel without it.
    return (r.state == player_state_not_playing && (g_stage_flags & 0x2)) || r.state == player_state_continue;
}

} // namespace

void hud_rects_collect(hud_rect_list* out) {
    if (!out) return;
    out->count = 0;
    const bool hud_shown = (g_stage_flags & 0x18) == 0 && (g_scene == scene_stage_play || g_scene == scene_demo_play);
    const u32 elements = hud_stage_elements(g_game_mode, g_area);
    screen_rect r;
    for (u32 p = 0; p < 2; ++p) {
        const player_record& record = g_players[p];
        if (player_lives_rect(p, &r)) add(*out, r, hud_element_lives, p);
        if (credit_panel_state(record) && credit_panel_rect(p, &r)) add(*out, r, hud_element_credit, p);
        if (g_stage_phase == 2 && hud_shown && (elements & hud_shows_combo_counter) && counts_as_playing(record))
            add(*out, hud_combo_counter_rect(p), hud_element_combo, p);
    }
    if (vs_clock_rect(&r)) add(*out, r, hud_element_clock, 0);
    for (u8 slot = 0; slot < hud_overlay_slot_count; ++slot)
        if (hud_overlay_get(slot, &r))
            add(*out, r, slot == hud_overlay_instructor ? hud_element_figure : hud_element_overlay, 0);
}

void hud_overlay_set(const screen_rect& rect, u8 slot) {
    if (slot < hud_overlay_slot_count) overlays[slot] = { rect, g_frame_count, true };
}

bool hud_overlay_get(u8 slot, screen_rect* out) {
    // The subtraction is unsigned, so a stamp later than the current count gives a huge age and is
    // rejected. The set mark keeps untouched slots, whose stamp is 0, from counting during frames
    // 0 and 1.
    if (slot >= hud_overlay_slot_count || !overlays[slot].set || g_frame_count - overlays[slot].frame > 1) return false;
    if (out) *out = overlays[slot].rect;
    return true;
}

void hud_overlays_clear() {
    for (overlay& o : overlays) o = {};
}
