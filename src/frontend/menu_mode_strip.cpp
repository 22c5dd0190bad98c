/*
 * Runs an open strip as a ring of six slots, through which the list's visible entries repeat. The
 * layout gives the slots their items, places and tints; after that the step reads the pad, may
 * start a slide, draws, and last handles confirm or back. The cursor moves at once when a slide
 * starts, while the slots follow over ten frames. Drawing is what advances that motion, so the
 * strip is drawn once per frame.
 */
#include "menu_mode_select.h"

#include "game_state.h"
#include "keyboard_input.h"
#include "menu_mode_pictures.h"
#include "render_states.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "sprites.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Indexed by list number; the main list's record has no entries. The strips share one run per
// picture kind: captions start at 2325 for Original, 2328 after its three entries, and 2332 after
// Attack's four.
constexpr menu_mode_strip_record strip_records[menu_list_count] = {
    { 0, 0, 0, 0, 0 },
    { 3, 2334, 2325, 2316, 2307 },
    { 4, 2335, 2328, 2319, 2310 },
    { 3, 2336, 2332, 2323, 2314 },
};
// The runs of pictures hold two Practice entries; its third entry's pictures stand apart.
constexpr u32 practice_run_entries = 2;
constexpr f32 slot_spacing = 210.0f;
// Six slots 210 apart make a ring of 1260, exactly the distance from slot_low to slot_high. A slot
// leaving one end re-enters at the other by adding or subtracting the span.
constexpr f32 slot_span = slot_spacing * menu_mode_strip_slots;   // 1260
constexpr f32 slot_low = -420.0f, slot_high = 840.0f;
// Tied to menu_mode_strip_steps: ten steps of 21 make one spacing of 210, and ten tint steps of
// 0.07 make the 0.7 between a dim slot (0.3) and the cursor's (1.0). Change one and the others
// must follow.
constexpr f32 slide_step = 21.0f;
constexpr f32 tint_step = 0.07f;

// Finds the list's number by comparing addresses. A null or unknown list gives 0, whose record has
// no entries, so no labels are drawn.
u32 list_index(const menu_mode_work& w) {
    for (u32 l = 0; l < menu_list_count; ++l)
        if (w.list == &menu_mode_list(l)) return l;
    return 0;
}

void draw_backdrop_tiles() {
    for (u32 k = 0; k < mode_strip_tile_count; ++k) {
        // Tiles run row by row: tile 7 is column 2 of row 1, at x 256, y 128.
        const f32 x = f32((k % mode_strip_tile_columns) * mode_strip_tile_side);
        const f32 y = f32((k / mode_strip_tile_columns) * mode_strip_tile_side);
        sprite_draw(picture_mode_strip_tile0 + k, x, y, 200.0f, 1.0f, 1.0f, 0, 0);
    }
}

// Starts a move by one slot; direction is 1 or -1. The old cursor is saved first, because the
// drawing dims that slot while it brightens the new one.
void slide(menu_mode_work& w, s32 direction) {
    w.previous = u8(g_menu_mode_cursor);
    sound_play_cue(menu_cue_slide);
    const s32 n = s32(menu_mode_strip_slots);
    // Adding n before the second remainder keeps the result in 0..5: from slot 0, a step of -1
    // gives 5.
    g_menu_mode_cursor = s16(((g_menu_mode_cursor + direction) % n + n) % n);
    w.motion = direction > 0 ? menu_strip_right : menu_strip_left;
    w.steps = 0;
}

// An entry's name plate, caption and sentence: the base of its strip's run plus the item, but
// for the Practice strip's entries past its runs.
struct entry_pictures {
    u32 label, caption, explanation;
};
entry_pictures pictures_of(const menu_mode_strip_record& r, u32 item) {
    // Past the run the sum would hit another kind of picture: Practice item 2 would take label
    // 2325, the first caption. The test compares addresses, so r must refer to the table's own
    // record, not a copy.
    if (&r == &strip_records[menu_list_practice] && item >= practice_run_entries)
        return { picture_mode_goal_label, picture_mode_goal_caption, picture_mode_goal_explanation };
    return { r.label_base + item, r.caption_base + item, r.explanation_base + item };
}

void slot_draw(const menu_mode_slot& slot, const menu_mode_strip_record& r) {
    render_set_tint(slot.tint, slot.tint, slot.tint);
    sprite_draw(picture_mode_frame, slot.x + 216.0f, 90.0f, 100.0f, 1.0f, 1.0f, 0, tex_flag_tint);
    // An item beyond the record's entries leaves an empty frame.
    if (slot.item >= r.entries) return;
    const u32 label = pictures_of(r, slot.item).label;
    if (label == picture_mode_label_shifted)
        sprite_draw(label, slot.x + f32(mode_label_shifted_x), f32(mode_label_shifted_y), 90.0f, 1.0f, 1.0f, 0, tex_flag_tint);
    else sprite_draw(label, slot.x + f32(mode_label_x), f32(mode_label_y), 90.0f, 1.0f, 1.0f, 0, tex_flag_tint);
}

u32 cursor_item() {
    return g_menu_mode_slots[u32(g_menu_mode_cursor) % menu_mode_strip_slots].item;
}

} // namespace

const menu_mode_strip_record& menu_mode_strip_record_of(u32 list) { return strip_records[list & 3]; }

// Puts the cursor's slot at x 0 and spreads the others round it. It must run again whenever the
// cursor is set other than by a slide, since the slots keep their places from the last layout.
void menu_mode_sub_layout(menu_mode_work& w) {
    g_menu_mode_pictures = &menu_mode_strip_record_of(list_index(w));
    w.latch = 0;
    w.latch_count = 0;
    w.motion = 0;
    w.steps = 0;
    const u32 n = w.list && w.list->visible_count ? w.list->visible_count : 1;
    for (u32 i = 0; i < menu_mode_strip_slots; ++i) {
        menu_mode_slot& s = g_menu_mode_slots[i];
        // Entries repeat to fill the six slots: three visible ones give 0, 1, 2, 0, 1, 2.
        s.item = w.list && w.list->visible_count ? w.list->visible[i % n] : 0;
        f32 x = (f32(i) - f32(g_menu_mode_cursor)) * slot_spacing;
        // With the cursor on slot 1, slot 5 falls at 840 and wraps to -420. With the cursor on
        // slot 5, slot 0 falls at -1050 and wraps to 210.
        if (x >= slot_high) x -= slot_span;
        if (x < slot_low) x += slot_span;
        s.x = x;
        s.tint = s32(i) == g_menu_mode_cursor ? 1.0f : 0.3f;
    }
}

void menu_mode_sub_draw(menu_mode_work& w) {
    const menu_mode_strip_record& r = g_menu_mode_pictures ? *g_menu_mode_pictures : strip_records[0];
    sprite_draw(r.title, 320.0f, 54.0f, 1.0f, 1.0f, 1.0f, 0, 10);
    if (w.motion != menu_strip_rest) {
        ++w.steps;
        // The cursor already names the slot moving in, so it brightens while the previous one
        // dims.
        g_menu_mode_slots[u32(g_menu_mode_cursor) % menu_mode_strip_slots].tint += tint_step;
        g_menu_mode_slots[w.previous % menu_mode_strip_slots].tint -= tint_step;
        for (menu_mode_slot& s : g_menu_mode_slots) {
            // Moving the cursor right shifts the slots left, which brings the next one to x 0.
            if (w.motion == menu_strip_right) {
                s.x -= slide_step;
                if (s.x < slot_low) s.x += slot_span;
            } else {
                s.x += slide_step;
                // A slide to the left leaves one slot resting at exactly 840, not -420. The next
                // move comes out the same from either place: 819 going right, -399 going left.
                if (s.x > slot_high) s.x -= slot_span;
            }
        }
        // The tenth step ends the slide within this drawing, so the next frame's step may start
        // another; a latched direction thus moves one slot every ten frames.
        if (w.steps >= menu_mode_strip_steps) w.motion = menu_strip_rest;
    }
    for (const menu_mode_slot& s : g_menu_mode_slots) slot_draw(s, r);

    render_set_tint(1.0f, 1.0f, 0.2f);
    // 60 times 1092 is 65520, almost a full turn of 65536, so the pulse repeats every 60 frames;
    // at frame 15 it peaks near 1.05.
    const f32 pulse = 1.0f + 0.05f * wqSin(6.28318530718f * f32((g_frame_count % 60) * 1092) / 65536.0f);
    // The centre of the cursor's frame: 216 + 212 / 2 across and 90 + 208 / 2 down.
    sprite_draw(picture_mode_highlight, 322.0f, 194.0f, 32.1f, pulse, pulse, 0, tex_flag_tint | 10);
    light_restore_scene_tint();

    const u32 item = cursor_item();
    if (item < r.entries) sprite_draw(pictures_of(r, item).caption, 320.0f, 68.0f, 65.0f, 1.0f, 1.0f, 0, 6);
    // The system's panel 1 is an opaque sheet in front of everything here: the strip's own
    // backdrop and frames stand in for it.

    const u32 t = g_frame_count % 60;
    // Within 60 frames the arrows show fully for 8, fade from 37/45 down to 1/45, and stay away
    // for the last 15.
    if (t < 45) {
        const f32 alpha = t < 8 ? 1.0f : f32(45 - t) / 45.0f;
        sprite_draw_alpha(picture_mode_arrow, 100.0f, f32(mode_arrow_y), 2.0f, 1.0f, 1.0f, alpha, 0x05);
        sprite_draw_alpha(picture_mode_arrow, 542.0f, f32(mode_arrow_y), 2.0f, 1.0f, 1.0f, alpha, 0x17);
    }
}

void menu_mode_sub_draw_backdrop() { draw_backdrop_tiles(); }

void menu_mode_sub_draw_screen(menu_mode_work& w) {
    draw_backdrop_tiles();
    render_set_sprite_layer(8);
    menu_mode_sub_draw(w);
    const menu_mode_strip_record& r = g_menu_mode_pictures ? *g_menu_mode_pictures : strip_records[0];
    const u32 item = cursor_item();
    if (item < r.entries) sprite_draw(pictures_of(r, item).explanation, 320.0f, 372.0f, 30.0f, 1.0f, 1.0f, 0, 10);
    // The layer is set back so that sprites drawn after the strip do not land on layer 8.
    render_set_sprite_layer(0);
}

void menu_mode_sub_step(menu_mode_work& w) {
    const u32 pressed = g_pad_pressed;
    // A frame without Left or Right, or with an enter bit, ends the auto-move and restarts the
    // count. Otherwise the 60th frame in a row latches the direction, Right winning if both are
    // pressed.
    if ((pressed & menu_pad_enter) || !(pressed & (menu_pad_left | menu_pad_right))) {
        w.latch_count = 0;
        w.latch = 0;
    } else if (++w.latch_count == menu_mode_latch_frames) {
        w.latch_count = 0;
        w.latch = (pressed & menu_pad_right) ? menu_strip_right : menu_strip_left;
    }
    if (w.motion == menu_strip_rest) {
        // An enter bit rules out both ways to slide, the latch having just been cleared, so the
        // confirm acts on the slot the cursor is on.
        const bool enter = (pressed & menu_pad_enter) != 0;
        if (((pressed & menu_pad_right) && !enter) || w.latch == menu_strip_right) slide(w, 1);
        else if (((pressed & menu_pad_left) && !enter) || w.latch == menu_strip_left) slide(w, -1);
    }

    menu_mode_sub_draw_screen(w);

    if (pressed & menu_pad_confirm) {
        const u32 n = w.list && w.list->visible_count ? w.list->visible_count : 1;
        // Turns the slot into a position in the visible list: with three entries, slot 4 becomes
        // 1, the same item the slot shows. A confirm during a slide takes the entry being moved
        // to.
        g_menu_mode_cursor = s16(u32(g_menu_mode_cursor) % n);
        // Doubles needs two keyboards. On a refusal the strip is laid out again, because the
        // cursor may have just been reduced to another slot number.
        if (w.list && menu_list_code_at(*w.list, g_menu_mode_cursor) == menu_code_doubles && key_count_keyboards() < 2) {
            sound_play_cue(menu_cue_refuse);
            menu_mode_list_enter(w);
        } else {
            menu_mode_confirm(w);
        }
        return;
    }
    if (pressed & menu_pad_back) {
        // State and cursor are both restored before the call, which picks the drum's list by the
        // state and sets the drum's angle from the cursor.
        g_scene_state = menu_mode_state_drum;
        g_menu_mode_cursor = g_menu_mode_main_cursor;
        menu_mode_list_enter(w);
        sound_play_cue(menu_cue_back);
        wqTrace("mode select: back to the drum\n");
    }
}
