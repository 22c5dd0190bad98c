/*
 * Runs the VS Boss chapter select as one actor task: a carousel of the chapters reached so far, a
 * level for each fight chapter and a presenter model beside them. The first update loads
 * everything and builds the carousel; each later one reads the pad, moves the cursor or the level,
 * draws, and then acts on confirm or back. The menu's state sits in g_vs_menu and is cleared on
 * each start, while g_vs_last_choice carries the cursor over to the next visit. Confirming writes
 * stage, area, course and level into the game's globals, then ends the task, so the actor must not
 * be touched after that.
 */
#include "vs_boss_select.h"

#include <cmath>

#include "actor_camera_fixed.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "area_scenery.h"
#include "camera_commands.h"
#include "credits.h"
#include "event_script.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "play_state_reset.h"
#include "render_states.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_placeholder.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "vs_boss_pictures.h"
#include "vs_presenter_content.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Stage and area by chapter. Chapters 0 and 9 share stage 0 area 16, where the menu itself runs,
// so confirm loads no new script for either. Chapters 10 to 13 sit outside the fights and take the
// ending branch or are refused.
const vs_chapter_place vs_chapter_places[vs_chapter_count] = {
    { 0, 16 }, { 1, 41 }, { 1, 39 }, { 2, 15 }, { 2, 17 }, { 3, 27 }, { 3, 29 },
    { 4, 9 },  { 5, 21 }, { 0, 16 }, { 13, 0 }, { 13, 0 }, { 13, 0 }, { 13, 0 },
};

vs_boss_menu g_vs_menu = {};
// A position in the carousel, not a chapter number. The list can have a different length at the
// next visit, so vs_carousel_build clamps it.
s32 g_vs_last_choice = 0;
// Chapter 13 needs two keyboards and is refused, so the choice never sets a player out; the
// ending reads this for that chapter.
s32 g_vs_chapter_player = -1;

namespace {

// Each pad mask has the same bit in its low and its high half, and the tests use a plain AND, so
// either bit alone triggers the action.
constexpr u32 pad_confirm = 0x80008;
constexpr u32 pad_back = 0x20002;
constexpr u32 pad_up = 0x100010;
constexpr u32 pad_down = 0x200020;
constexpr u32 pad_left = 0x400040;
constexpr u32 pad_right = 0x800080;

constexpr u32 cue_menu_music = 0x10000024;
constexpr u32 cue_move = 0xA9;
constexpr u32 cue_level_up = 0x700A9;
constexpr u32 cue_level_down = 0x600A9;
constexpr u32 cue_refused = 0x1316A9;
constexpr u32 cue_confirm = 0x121A9;
constexpr u32 cue_back = 0x500A9;

constexpr u32 anchor_centre = 0xA;   // sprite flags: the picture's centre on its position; 0 its top left
constexpr u32 hold_repeat_frames = 60;
constexpr s16 state_ready = 5;        // confirm and back count from here
// These values belong together: 10 frames x 21 make one card step of 210, and 10 x 0.07 make the
// 0.7 between dim (0.3) and full brightness (1.0). Change one and the cards jump when scroll_step
// sets the exact values at the end.
constexpr u32 scroll_frames = 10;
constexpr f32 scroll_speed = 21.0f;
constexpr f32 brightness_step = 0.07f;
constexpr f32 brightness_dim = 0.3f;
constexpr f32 card_right_edge = 740.0f;
constexpr f32 level_x = 320.0f, level_y = 278.0f;   // in the frame's strip under the cursor's card
constexpr u16 spin_step = 510;
constexpr u32 last_level = vs_boss_level_count - 1;
constexpr u32 last_fight_chapter = 9;        // chapters 0..9 have levels
constexpr u32 ending_chapter_first = 10;     // 10..12 play on the ending stage
constexpr u32 stage_play_state_ending = 7;

// The presenter.
constexpr s16 presenter_kind = vs_presenter_kind;
constexpr s32 motion_idle = vs_motion_idle, motion_idle_turn = vs_motion_turn, motion_point = vs_motion_point,
              motion_point_back = vs_motion_point_back;
// presenter_motion compares these with the current frame for equality, so the follow-up motion
// starts on exactly that frame.
constexpr s32 motion_idle_turn_frame = 49, motion_point_back_frame = 133;
constexpr u32 presenter_face_part = figure_face_bone;

f32 wrap_low() { return -2.0f * vs_card_step; }
f32 wrap_high(u32 count) { return (f32(count) - 2.0f) * vs_card_step; }

// Into -420 .. (count - 2) x 210 by whole turns of the carousel.
f32 wrap_x(f32 x, u32 count) {
    // The range is exactly one turn wide, so its two ends are the same place. With 5 cards it is
    // -420 to 630 and a turn is 1050: x = 840 is 210 too far, ceil(0.2) gives one turn, and the
    // card lands at -210. An empty carousel has a turn of 0 and returns before the division.
    const f32 turn = f32(count) * vs_card_step;
    if (count == 0) return x;
    if (x < wrap_low()) x += turn * std::ceil((wrap_low() - x) / turn);
    if (x > wrap_high(count)) x -= turn * std::ceil((x - wrap_high(count)) / turn);
    return x;
}

// Chapters outside the table count as having nothing cleared, so callers may pass an unchecked
// number.
u32 cleared_levels(u32 chapter) { return chapter < vs_chapter_count ? g_boss_levels[chapter] : 0; }

// Falls back to chapter 0 when the carousel is empty or the cursor lies outside it.
s16 cursor_chapter(const vs_boss_menu& m) {
    return m.count && m.cursor >= 0 && u32(m.cursor) < m.count ? m.entries[m.cursor].chapter : 0;
}

// The model set-up gave the presenter an entry of the word-target table; the fight that follows
// in the same tree reads that table, so the entry goes with the presenter.
void presenter_free(actor* a) {
    // Ending the task comes last, after the channels and the target slot are given back. Callers
    // return straight after this.
    model_free_channels(*a);
    target_slot_remove(a);
    task_end_current();
}

void unload_menu() {
    for (u32 g : vs_menu_picture_groups) res_request_picture_group_unload(g);
    res_request_model_group_unload(vs_presenter_group);
    res_request_model_unload(vs_marker_model);
}

// Back to the mode select: the whole game is reset on the way.
void leave_to_mode_select(actor* a) {
    // Everything is silenced before the back cue starts; the other way round the cue would be cut
    // off too.
    sound_play_cue(sound_cue_stop_all);
    sound_play_cue(cue_back);
    credit_clear();
    frame_skip_flip();
    game_request_reset();
    scene_goto(scene_mode_select);
    presenter_free(a);
}

void start(actor* a) {
    key_set_reset_count(60);
    for (u32 g : vs_menu_picture_groups) res_request_picture_group(g);
    res_request_model_group(vs_presenter_group);
    res_request_model(vs_marker_model);
    res_request_motion_set(vs_presenter_motion_set);
    // The model set-up below uses the presenter's model and motions, so all requests must have
    // finished first.
    res_wait_all();
    sound_play_cue(cue_menu_music);

    g_current_actor = a;
    a->target_index = -1;
    a->focus_index = 255;
    a->flags |= actor_no_shadow;
    a->model.model_type = presenter_kind;
    a->model.motion_id = motion_idle;
    model_init(a->model, a->pos, a->parts);
    a->parts[presenter_face_part].part_model = vs_presenter_calm_face;

    g_stage_flags |= 0x18;   // the players' HUD hidden
    g_enemy_count = 1;
    g_area_resume = 0;
    g_new_record = 0;

    vs_boss_menu& m = g_vs_menu;
    m = vs_boss_menu{};
    // With no chapter reached there is nothing to choose. The task has ended by the time this
    // returns, so state must not be written afterwards.
    if (!vs_carousel_build(m, g_vs_last_choice)) {
        wqTrace("vs boss select: no chapter reached; back to the mode select\n");
        leave_to_mode_select(a);
        return;
    }
    // Equal from the start, so the first frame does not count as a cursor move in
    // presenter_motion.
    m.previous = m.cursor;
    m.level = vs_start_level(u32(cursor_chapter(m)));
    // vs_boss_select_run counts the state up from 2 to 5, so confirm and back are ignored for the
    // first three updates after loading.
    a->state = 2;
}

void move_cursor(vs_boss_menu& m, bool right) {
    sound_play_cue(cue_move);
    // Kept before the cursor changes, because scroll_step needs the card being left in order to
    // dim it.
    m.scroll_from = u32(m.cursor);
    if (right) m.cursor = u32(m.cursor) + 1 >= m.count ? 0 : m.cursor + 1;
    else m.cursor = m.cursor <= 0 ? s32(m.count) - 1 : m.cursor - 1;
    // The level belongs to the chapter, so the one chosen for the previous card is dropped at
    // every move.
    m.level = vs_start_level(u32(cursor_chapter(m)));
    m.scroll_dir = right ? 1 : 2;
    m.scroll_step = 0;
    m.spin = 0;
}

// Moves all cards one frame's share of a step. The cursor has already moved, so the cards catch up
// with it: going right (scroll_dir 1) shifts them left. Cards that pass an end of the range
// reappear at the other through wrap_x.
void scroll_step(vs_boss_menu& m) {
    if (!m.scroll_dir) return;
    ++m.scroll_step;
    const f32 dx = m.scroll_dir == 1 ? -scroll_speed : scroll_speed;
    for (u32 i = 0; i < m.count; ++i) m.entries[i].x = wrap_x(m.entries[i].x + dx, m.count);
    vs_carousel_entry& to = m.entries[m.cursor];
    vs_carousel_entry& from = m.entries[m.scroll_from];
    if (&to != &from) {
        to.brightness += brightness_step;
        from.brightness -= brightness_step;
    }
    if (m.scroll_step >= scroll_frames) {
        m.scroll_dir = 0;
        // Exact again after ten small steps.
        for (u32 i = 0; i < m.count; ++i) {
            m.entries[i].brightness = s32(i) == m.cursor ? 1.0f : brightness_dim;
            m.entries[i].x = wrap_x(f32(s32(i) - m.cursor) * vs_card_step, m.count);
        }
    }
}

// Draws a column of marker models, one for each cleared level plus the next one, up to the level
// count: 2 cleared levels show 3 markers. On the cursor's card, those up to the chosen level spin
// and those above it are faint.
void draw_markers(const vs_boss_menu& m, const vs_carousel_entry& e, bool on_cursor) {
    const u32 cleared = cleared_levels(u32(e.chapter));
    const u32 shown = cleared + 1 > vs_boss_level_count ? vs_boss_level_count : cleared + 1;
    // A focal scale of 0 would divide by zero below, so 1 stands in for it.
    const f32 s = g_focal_scale != 0.0f ? g_focal_scale : 1.0f;
    const light_params& l = g_light_state;
    for (u32 i = 0; i < shown; ++i) {
        if (!matrix_push(nullptr)) return;
        matrix_identity();
        // Multiplying by the depth of 36 and dividing by the focal scale undoes the perspective,
        // so the offsets behave like screen pixels: markers 32 apart that follow their card's x
        // while it scrolls.
        matrix_translate(36.0f * (e.x - 83.0f) / s, 36.0f * (32.0f * f32(i) - 2.0f) / s, -36.0f);
        if (on_cursor && s32(i) <= m.level) matrix_rotate_y(m.spin);
        // A chapter with every level cleared gets its own light. The scene light is put back after
        // each marker so that later models are not drawn with it.
        if (cleared >= vs_boss_level_count) light_apply_custom(l.tint_alpha, l.x_angle, l.y_angle, 1.0f, 0.0f, 0.0f);
        const f32 alpha = on_cursor && s32(i) > m.level ? 0.3f : 1.0f;
        model_draw_alpha(vs_marker_model, alpha);
        light_apply_scene_light0();
        matrix_pop(1);
    }
}

void draw_screen(vs_boss_menu& m) {
    for (u32 row = 0; row < 4; ++row)
        for (u32 col = 0; col < 5; ++col)
            sprite_draw(vs_picture_backdrop_first + row * 5 + col, 128.0f * f32(col), 128.0f * f32(row), 200.0f, 1.0f,
                        1.0f, 0, 0);
    render_set_sprite_layer(8);
    sprite_draw(vs_picture_title, 320.0f, 54.0f, 2.0f, 1.0f, 1.0f, 0, anchor_centre);
    render_set_sprite_layer(0);
    // No menu panel here: ours is an opaque window at the front, which would hide the cards.

    scroll_step(m);
    // Cards are drawn after scroll_step, so a move made in this update already shows its first
    // step.
    for (u32 i = 0; i < m.count; ++i) {
        const vs_carousel_entry& e = m.entries[i];
        // Skips cards whose left edge is past 740, that is x above 524. At rest the card at 420 is
        // drawn (edge 636) and the one at 630 is not (edge 846).
        if (e.x + 216.0f > card_right_edge) continue;
        const u32 chapter = u32(e.chapter) < vs_chapter_count ? u32(e.chapter) : 0;
        render_set_tint(e.brightness, e.brightness, e.brightness);
        sprite_draw(vs_picture_card_frame, e.x + 216.0f, 90.0f, 100.0f, 1.0f, 1.0f, 0, tex_flag_tint);
        // Chapters 2, 4 and 6 reuse the card picture of the chapter before them, flipped. Only the
        // left 192 of its 256 pixels are shown; mirroring brings the unused 64 to the left side,
        // so the picture moves 56 to the left.
        const bool mirrored = chapter == 2 || chapter == 4 || chapter == 6;
        sprite_draw(vs_card_pictures[chapter], e.x + 221.0f - (mirrored ? 56.0f : 0.0f), 130.0f, 90.0f, 1.0f, 1.0f, 0,
                    mirrored ? tex_flag_tint | tex_flag_mirror_x : tex_flag_tint);
        render_reset_tint();
        if (chapter <= last_fight_chapter) draw_markers(m, e, s32(i) == m.cursor);
    }
    // The angle is 16 bits wide and wraps by itself, about every 128 frames.
    if (m.count) m.spin = u16(m.spin + spin_step);

    // One sine wave a second at 60 updates a second, scaling the ring between 0.95 and 1.05.
    const f32 phase = f32(m.frame % 60) / 60.0f * 6.2831855f;
    const f32 pulse = 1.0f + 0.05f * std::sin(phase);
    render_set_tint(1.0f, 1.0f, 0.2f);
    sprite_draw(vs_picture_pulse, 322.0f, 194.0f, 32.1f, pulse, pulse, 0, tex_flag_tint | anchor_centre);
    render_reset_tint();

    const u32 chapter = u32(cursor_chapter(m)) < vs_chapter_count ? u32(cursor_chapter(m)) : 0;
    sprite_draw(vs_name_pictures[chapter], 321.0f, 100.0f, 2.0f, 1.0f, 1.0f, 0, anchor_centre);
    // The chosen level in words as well as by the markers, which are too small to count at a glance.
    if (chapter <= last_fight_chapter && m.level >= 0 && u32(m.level) <= last_level)
        sprite_draw(u16(vs_picture_level_first + m.level), level_x, level_y, 2.0f, 1.0f, 1.0f, 0, anchor_centre);
    const u32 t = m.frame % 60;
    if (t < 45) {
        // The arrows blink over 60 frames: solid for frames 0 to 7, then fading from 37/45 at
        // frame 8 to 1/45 at frame 44, and absent for the last 15.
        const f32 alpha = t < 8 ? 1.0f : f32(45 - t) / 45.0f;
        sprite_draw_alpha(vs_picture_arrow, 100.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0);
        sprite_draw_alpha(vs_picture_arrow, 542.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0x17);
    }
    sprite_draw(vs_picture_help, 144.0f, 365.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    if (chapter <= last_fight_chapter) sprite_draw(vs_picture_hint_levels, 202.0f, 380.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    else if (chapter < vs_two_keyboard_chapter) sprite_draw(vs_picture_hint_ending, 200.0f, 405.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    else sprite_draw(vs_picture_hint_two_keyboards, 192.0f, 392.0f, 2.0f, 1.0f, 1.0f, 0, 0);
}

// Turns the choice into the game's globals and hands over to the fight or the ending. A refused
// chapter returns early with the menu untouched; every other path ends the task.
void confirm(actor* a, vs_boss_menu& m) {
    const u32 chapter = u32(cursor_chapter(m));
    if (chapter >= vs_two_keyboard_chapter) {
        // Needs two keyboards in use, and only one is ever counted.
        sound_play_cue(cue_refused);
        return;
    }
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue_confirm);
    const vs_chapter_place place = vs_chapter_places[chapter];
    g_stage = u16(place.stage);
    g_area = u16(place.area);
    g_course = s8(chapter);
    g_vs_last_choice = m.cursor;
    g_vs_boss_level = s8(m.level);
    // The rush chapter runs under course 0, so g_course alone cannot tell it from chapter 0;
    // g_area_resume, cleared in start, is what differs.
    if (chapter == vs_rush_chapter) {
        g_course = 0;
        g_area_resume = 1;
    }
    frame_skip_flip();
    unload_menu();
    stage_run_reset();
    g_camera_cmd_state = camera_cmd_state_next_now;
    g_script_yield = 0;
    // The ending chapters need no script or collision from here: switching the scene state is
    // enough, and the rest is skipped.
    if (chapter >= ending_chapter_first) {
        g_scene_state = stage_play_state_ending;
        presenter_free(a);
        return;
    }
    // The menu's own place goes on in its script: the fight follows the menu there.
    if (!(place.stage == 0 && place.area == 16)) {
        res_load_stage_events();
        // Looked up after the new stage's events are loaded, and from the g_stage and g_area set
        // above.
        g_script_ptr = event_script_address(g_stage, g_area, g_script_section);
        if (!g_script_ptr) {
            // The chapter's stage has no fight written yet: the stage's placeholder offers the
            // way back instead of a script that waits for ever.
            wqTrace("vs boss select: stage %u area %u has no script; the stage placeholder runs\n", g_stage, u32(g_area));
            g_script_halted = 1;
            g_script_yield = 1;
            stage_placeholder_start();
        }
        // The old scenery's models are released while g_area_scenery still points at them; it is
        // cleared afterwards.
        area_models_release(g_area_scenery, 0);
        stage_area_tables_select();
        g_area_scenery = 0;
        g_area_scenery_prev = 0;
        res_load_stage_collision();
    }
    const s32 group = stage_picture_group(g_stage);
    // A negative group means the stage has no pictures of its own to request.
    if (group >= 0) res_request_picture_group(u32(group));
    presenter_free(a);
}

void presenter_motion(actor* a, const vs_boss_menu& m) {
    model_state& model = a->model;
    // The cursor differs from previous only in the update of the move itself, so each move
    // restarts the idle motion once.
    if (m.cursor != m.previous) {
        motion_set(model, motion_idle);
        return;
    }
    if (model.motion_id == motion_idle && model.motion_frame == motion_idle_turn_frame) motion_play(model, motion_idle_turn, 0, 0);
    else if (model.motion_id == motion_point && model.motion_frame == motion_point_back_frame)
        motion_play(model, motion_point_back, 0, 0);
}

} // namespace

// Starts on the first level not yet cleared: none cleared gives level 0, three give 3, and all
// five give 4, the last one.
s32 vs_start_level(u32 chapter) {
    const u32 cleared = cleared_levels(chapter);
    return s32(cleared > last_level ? last_level : cleared);
}

u32 vs_carousel_build(vs_boss_menu& m, s32 cursor) {
    u32 reached = 0;
    for (u32 c = 0; c < vs_chapter_count; ++c) reached += stage_chapter_reached(c);
    // Few chapters fill the carousel by repeating themselves.
    const u32 factor = reached == 0 ? 1 : reached == 1 ? 5 : reached == 2 ? 3 : reached <= 5 ? 2 : 1;
    m.count = 0;
    // Walks the chapter list factor times and stops at the table's size. One reached chapter gives
    // 5 entries and two give 6, in the order A B A B A B, so the same chapter can stand at several
    // positions.
    for (u32 n = 0; n < vs_chapter_count * factor && m.count < vs_chapter_count; ++n) {
        const u32 chapter = n % vs_chapter_count;
        if (stage_chapter_reached(chapter)) m.entries[m.count++].chapter = s16(chapter);
    }
    if (m.count == 0) {
        m.cursor = 0;
        return 0;
    }
    // The carousel may have shrunk since the cursor was kept.
    m.cursor = cursor < 0 ? 0 : u32(cursor) >= m.count ? s32(m.count) - 1 : cursor;
    for (u32 k = 0; k < m.count; ++k) {
        // Places each card by its distance from the cursor. With 5 cards and the cursor at 0 the
        // positions are 0, 210, 420, 630 and, wrapped from 840, -210.
        m.entries[k].x = wrap_x(vs_card_step * f32(k) - vs_card_step * f32(m.cursor), m.count);
        m.entries[k].brightness = s32(k) == m.cursor ? 1.0f : brightness_dim;
    }
    return m.count;
}

// The cast relies on the actor starting with its task header. State 0 is the loading update; it
// draws nothing.
void vs_boss_select_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    vs_boss_menu& m = g_vs_menu;
    if (a->state == 0) {
        start(a);
        return;
    }
    g_current_actor = a;
    ++m.frame;
    const bool ready = a->state >= state_ready;
    if (!ready) ++a->state;

    // Hold repeat: a held arrow acts again every 60 frames.
    bool repeat_right = false, repeat_left = false;
    // Holding confirm or letting go of the arrows restarts the count. When both arrows are held,
    // right wins.
    if ((g_pad_held & (pad_left | pad_right)) && !(g_pad_held & pad_confirm)) {
        if (++m.hold_frames >= hold_repeat_frames) {
            m.hold_frames = 0;
            repeat_right = (g_pad_held & pad_right) != 0;
            repeat_left = !repeat_right;
        }
    } else {
        m.hold_frames = 0;
    }
    // Moves are taken only between scrolls, so a press during the ten scroll frames is dropped,
    // not queued.
    if (!m.scroll_dir) {
        if ((g_pad_pressed & pad_right) || repeat_right) move_cursor(m, true);
        else if ((g_pad_pressed & pad_left) || repeat_left) move_cursor(m, false);
    }
    // Read after a possible move, so the level keys below act on the card the cursor has just
    // reached.
    const u32 chapter = u32(cursor_chapter(m));
    if (chapter <= last_fight_chapter) {
        // The level can go up to the first one not cleared: with 2 levels cleared, 2 is the
        // highest choice.
        if ((g_pad_pressed & pad_up) && m.level < s32(cleared_levels(chapter)) && m.level < s32(last_level)) {
            ++m.level;
            sound_play_cue(cue_level_up);
        } else if ((g_pad_pressed & pad_down) && m.level > 0) {
            --m.level;
            sound_play_cue(cue_level_down);
        }
    }
    presenter_motion(a, m);
    draw_screen(m);

    if (ready && (g_pad_pressed & pad_confirm)) {
        confirm(a, m);
        // Must match the refusal test in confirm: an accepted chapter has ended the task, while a
        // refused one still needs its presenter drawn below.
        if (chapter < vs_two_keyboard_chapter) return;
    } else if (ready && (g_pad_pressed & pad_back)) {
        leave_to_mode_select(a);
        return;
    }
    actor_draw_camera_fixed(a);
    // Updated last, so presenter_motion has already seen this update's move.
    m.previous = m.cursor;
}
