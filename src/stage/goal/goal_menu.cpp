// The goal controller's constructor, the course menu and the set-up of a chosen course.
#include "goal_controller.h"

#include <cmath>
#include <cstring>

#include "actor_camera_fixed.h"
#include "actor_record.h"
#include "camera_commands.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "credits.h"
#include "event_script.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "motion_bank.h"
#include "minigame_hub.h"
#include "model_bank_tables.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "spawn_commands.h"
#include "goal_pictures.h"
#include "minigame_pictures.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_services.h"
#include "stage_tally.h"
#include "task_tree.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Indexed by course; confirm takes the area to enter from here.
const u16 goal_course_areas[goal_card_count] = { 1, 3, 5, 7, 9 };
const u16 goal_title_pictures[goal_card_count] = { 290, 291, 292, 293, 289 };
const u16 goal_course_pictures[goal_card_count] = { goal_tab_pictures[0], goal_tab_pictures[1], goal_tab_pictures[2], goal_tab_pictures[3], goal_tab_pictures[4] };
const u16 goal_help_pictures[goal_card_count] = { 287, 285, 282, 281, 283 };

goal_work g_goal = {};
goal_card g_goal_cards[goal_card_count] = {};
// The carousel's loops and wraps use this count, which stays 0 until goal_carousel_reset sets it.
s32 g_goal_card_count = 0;
goal_carousel g_goal_state = {};
// Kept outside g_goal because the constructor clears that whole structure and then still needs the
// last card to centre the carousel.
s8 g_goal_last_card = 0;

namespace {

// Each mask holds two bits, and a test with & succeeds when either one is set.
constexpr u32 pad_left = 0x400040, pad_right = 0x800080, pad_confirm = 0x80008, pad_cancel = 0x20002;
constexpr u32 cue_menu_music = 0x10000027, cue_move = 0xA9, cue_confirm = 0x121A9, cue_cancel = 0x500A9;
// The mode select's groups, the courses' own menu group, the mini-game group that holds the
// cards' titles and help lines (the timed games' tiles, shared with the courses).
constexpr u32 menu_picture_groups[] = { 472, 430, 434, goal_menu_picture_group, minigame_picture_group };
constexpr u32 guide_model_group = 196, guide_motion_set = 48;
constexpr s16 guide_kind = 57;
constexpr s32 motion_guide = 835, motion_guide_idle = 837;
constexpr u32 guide_part = 5, guide_part_model = 5690;
constexpr s32 guide_panel_frames = 240;
constexpr f32 guide_scale = 0.7f;
// The step is tied to the ten frames of a slide: 10 * 0.07 = 0.7, exactly the way from 0.3 up to
// 1.0. Change one and the others must follow, or the cards end at the wrong brightness.
constexpr f32 scale_step = 0.07f, dim_scale = 0.3f;
constexpr u32 anchor_centre = 0xA;
constexpr u32 picture_header = goal_picture_header, picture_pulse = 4194, picture_card = 4195, picture_arrow = 4212;
constexpr u32 picture_guide_panel = goal_picture_guide_panel, picture_guide_text = 4227;

// Relies on the task header being the first member of actor.
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

// Wraps a single step past either end: -1 becomes 4 and 5 becomes 0.
s32 wrap_card(s32 c) { return c < 0 ? s32(goal_card_count) - 1 : c >= s32(goal_card_count) ? 0 : c; }

// Leaves the running task: called last in an update.
void menu_end(actor* a) {
    // The channels go first, since control does not come back from ending the task.
    model_free_channels(*a);
    task_end_current();
}

void guide_draw(actor* a) {
    const goal_work& w = g_goal;
    // The guide sinks out of the opening panel's way once it has shown for three seconds.
    f32 y = -52.0f;
    // Sinks half a unit an update after the hold, in whole units: timer 200 gives -32. At 241 it
    // has reached -52, the resting height above, so there is no jump when guide_done is set.
    if (!w.guide_done) y = w.guide_timer <= 180 ? -22.0f : -22.0f - std::trunc(f32(w.guide_timer - 180) / 2.0f);
    const f32 place[3] = { -10.0f, y, -27.0f };
    // Our guide is the players' typist, a whole figure: at its own size its head and shoulders
    // rise into the card row and hide the left card. Drawn smaller at the same place it stands
    // at the foot of the screen, under the cards and beside its panel.
    actor_draw_camera_scaled(a, place, 64896, 36488, guide_scale);
}

// Shows the opening panel until its time is up or a card is moved, and from then on the help line
// of the given course.
void guide_panel_draw(s32 course) {
    goal_work& w = g_goal;
    if (!w.guide_done) {
        sprite_draw(picture_guide_panel, 206.0f, 392.0f, 0.98f, 1.0f, 1.0f, 0, 9);
        sprite_draw(picture_guide_text, 144.0f, 432.0f, 1.0f, 1.0f, 1.0f, 0, 9);
        // The test sees the timer before its increment, so the panel closes on the update that
        // finds 241 there.
        if (w.guide_timer++ > guide_panel_frames) w.guide_done = 1;
        return;
    }
    if (course >= 0 && course < s32(goal_card_count))
        sprite_draw(goal_help_pictures[course], 320.0f, 370.0f, 30.0f, 1.0f, 1.0f, 0, anchor_centre);
}

// The scale sets brightness through the tint; the sprites keep their size.
void card_draw(f32 x, f32 scale, s32 course) {
    render_set_tint(scale, scale, scale);
    // Cards whose left edge would pass 740 are skipped, that is any x above 524. This drops most
    // of the right-hand copies that goal_carousel_draw asks for.
    if (x + 216.0f <= 740.0f) {
        sprite_draw(picture_card, x + 216.0f, 90.0f, 100.0f, 1.0f, 1.0f, 0, 0);
        if (course >= 0 && course < s32(goal_card_count))
            sprite_draw(goal_title_pictures[course], x + 192.0f, 131.0f, 90.0f, 1.0f, 1.0f, 0, tex_flag_tint);
    }
    render_reset_tint();
}

// Turns the menu's choice into the globals that stage play reads, releases the menu's resources,
// points the script at the course's area and ends the task. The script address is worked out from
// g_area, so the area must be set before it.
void confirm(actor* a, s32 course) {
    goal_work& w = g_goal;
    goal_time_changes_reset();
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue_confirm);
    g_area = goal_course_areas[course];
    g_area_resume = g_area;
    g_goal_last_card = s8(w.card);
    g_spawn_group = s8(w.variant);
    // These are only requests; the wait inside goal_course_setup sees them through before the
    // script is set.
    res_request_picture_group_unload(434);
    res_request_picture_group_unload(goal_menu_picture_group);
    res_request_model_group_unload(guide_model_group);
    goal_course_setup();
    g_camera_cmd_state = camera_cmd_state_next_now;
    g_script_yield = 0;
    g_script_ptr = event_script_address(g_stage, g_area, g_script_section);
    // A missing script is only traced: g_script_ptr stays null and the menu still ends.
    if (!g_script_ptr) wqTrace("goal menu: stage %u area %u has no script\n", g_stage, u32(g_area));
    frame_request_skip_flip();
    menu_end(a);
}

void cancel(actor* a) {
    sound_play_cue(cue_cancel);
    credit_clear();
    frame_request_skip_flip();
    game_request_reset();
    scene_goto(scene_mode_select);
    // The menu's update raised the layer to 8 before calling this, and ending the task skips the
    // reset at its end.
    render_set_sprite_layer(0);
    menu_end(a);
}

} // namespace

// Copies the bytes out instead of casting, so the offset in the settings block needs no alignment.
// A course outside the table gets the default.
u32 goal_limit(u32 course) {
    if (course >= goal_card_count) return goal_default_limit;
    u32 v = 0;
    std::memcpy(&v, g_user_data + offsetof(user_data, course_limits_a) + 4 * course, sizeof v);
    // Course 0 counts awards; the others divide by their limit.
    return v == 0 && course > 0 ? goal_default_limit : v;
}

s32 goal_variant_setting(u32 course) {
    if (course >= goal_card_count) return 0;
    const u8 v = g_drill_levels[goal_variant_setting_first + course];
    return v > 4 ? 4 : s32(v);
}

// Puts the given card in the centre, lit, with the others dimmed around it and no slide or repeat
// pending. An index out of range falls back to card 0.
void goal_carousel_reset(s32 last_card) {
    if (last_card < 0 || last_card >= s32(goal_card_count)) last_card = 0;
    g_goal_last_card = s8(last_card);
    g_goal_state = goal_carousel{};
    g_goal_state.cur_card = s16(last_card);
    g_goal_card_count = s32(goal_card_count);
    for (s32 i = 0; i < s32(goal_card_count); ++i) {
        // Offsets are kept between -420 and 630 by moving a card a full turn of 1050. With card 4
        // centred, card 0 starts at -840 and lands at 210, just right of the centre.
        f32 x = goal_card_step * f32(i - last_card);
        if (x > 630.0f) x -= goal_card_step * goal_card_count;
        else if (x < -420.0f) x += goal_card_step * goal_card_count;
        g_goal_cards[i] = { x, i == last_card ? 1.0f : dim_scale, i };
    }
}

// Clears the shared work, reads where the script goes on afterwards, then splits by hit points: 1
// hands over to goal_run_setup, any other value builds the menu.
void goal_controller_init(task_header* task) {
    actor* a = as_actor(task);
    goal_acting_record();
    g_current_actor = a;
    a->target_index = -1;
    a->focus_index = 255;
    goal_carousel_reset(g_goal_last_card);
    tally_values_reset();

    goal_work& w = g_goal;
    w = goal_work{};
    // Six bytes are needed: a four-byte event address, then a two-byte section. They are copied
    // bytewise, as the record need not be aligned for either type.
    if (a->spawn_data && a->spawn_data_size >= 6) {
        std::memcpy(&w.continuation, a->spawn_data, 4);
        std::memcpy(&w.continuation_section, a->spawn_data + 4, 2);
        w.has_continuation = 1;
    } else {
        wqTrace("goal controller: no continuation in its type data; a course end leaves the script where it is\n");
    }

    if (a->hp == 1) {
        goal_run_setup(a);
        return;
    }
    for (u32 g : menu_picture_groups) res_request_picture_group(g);
    res_request_model_group(guide_model_group);
    res_request_motion_set(guide_motion_set);
    // The requests above are queued together and waited for once; the guide's model must not be
    // set up before its data has arrived.
    res_wait_all();
    a->model.model_type = guide_kind;
    a->model.motion_id = motion_guide;
    model_init(a->model, a->pos, a->parts);
    a->draw_flags &= ~0x2u;
    a->draw_byte = 1;
    a->parts[guide_part].part_model = guide_part_model;
    g_stage_flags |= 0x10;
    ++g_enemy_count;
    w.card = g_goal_last_card;
    // The shown card's own setting from the start: an unmoved card plays its variant, not 0.
    w.variant = goal_variant_setting(u32(w.card));
    w.prev_card = w.card;
    task->update = goal_menu_run;
    // Runs the first update at once, so the menu is already drawn in the frame that creates it.
    goal_menu_run(task);
}

// Moves a running slide on as well as drawing it, so it must be called once per update; a second
// call would double the speed.
void goal_carousel_draw() {
    goal_carousel& s = g_goal_state;
    const s32 n = g_goal_card_count;
    sprite_draw(picture_header, 320.0f, 54.0f, 1.0f, 1.0f, 1.0f, 0, anchor_centre);
    if (s.anim_dir == 1 || s.anim_dir == 2) {
        ++s.anim_frame;
        for (s32 i = 0; i < n; ++i) {
            goal_card& c = g_goal_cards[i];
            // The new card brightens while the old one dims; the rest stay at their level.
            if (i == s.cur_card) c.scale += scale_step;
            else if (i == s.prev_card) c.scale -= scale_step;
            if (s.anim_dir == 1) {
                // Ten steps of 21 make the 210 between two cards. A card at -420 goes to -441,
                // wraps to 609 and ends the slide at 420.
                c.x -= 21.0f;
                if (c.x < -420.0f) c.x += goal_card_step * f32(n);
            } else {
                c.x += 21.0f;
                // With five cards the limit is 630: a card there goes to 651, wraps to -399 and
                // ends at -210.
                if (c.x > goal_card_step * f32(n - 2)) c.x -= goal_card_step * f32(n);
            }
        }
        if (s.anim_frame >= 10) s.anim_frame = 0, s.anim_dir = 0;
    }
    for (s32 i = 0; i < n; ++i) {
        const goal_card& c = g_goal_cards[i];
        const f32 turn = goal_card_step * f32(n);
        // Each card is also drawn one full turn to either side, so the row has no gap at its ends
        // while a card wraps during a slide.
        card_draw(c.x, c.scale, c.course);
        card_draw(c.x - turn, c.scale, c.course);
        card_draw(c.x + turn, c.scale, c.course);
    }
    render_set_tint(1.0f, 1.0f, 0.2f);
    // 60 steps of 1092 come to 65520, nearly the 65536 of a full turn, so the size swings between
    // 0.95 and 1.05 once every 60 frames.
    const f32 pulse = 1.0f + 0.05f * wqSin(f32(g_frame_count % 60) * 1092.0f * 6.2831855f / 65536.0f);
    sprite_draw(picture_pulse, 322.0f, 194.0f, 32.1f, pulse, pulse, 0, 0x200A);
    render_reset_tint();
    const s32 card = g_goal.card;
    if (card >= 0 && card < n) sprite_draw(goal_course_pictures[card], 260.0f, 84.0f, 65.0f, 1.0f, 1.0f, 0, 0);
    const u32 t = g_frame_count % 60;
    // The arrows blink in a cycle of 60 frames: full for 8, then fading from 37/45 at frame 8 to
    // 1/45 at frame 44, then hidden for 15.
    if (t < 45) {
        const f32 alpha = t < 8 ? 1.0f : f32(45 - t) / 45.0f;
        sprite_draw_alpha(picture_arrow, 100.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0);
        sprite_draw_alpha(picture_arrow, 542.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0x17);
    }
}

// One update of the menu: input first, then the guide's motion, then drawing, with confirm and
// cancel last because both end the task.
void goal_menu_run(task_header* task) {
    actor* a = as_actor(task);
    goal_work& w = g_goal;
    goal_carousel& s = g_goal_state;
    g_current_actor = a;
    // Keeps the index within the course tables, with card 0 as the fallback.
    const s32 course = w.card >= 0 && w.card < s32(goal_card_count) ? w.card : 0;
    // Ready from the frame after the count reached 5: the first four frames take no confirm.
    const bool ready = w.menu_frame >= goal_menu_ready_frame;

    // Zero marks the first update, so the music cue is sent once. The count then goes 2, 3, 4, 5
    // and stays there.
    if (w.menu_frame == 0) {
        sound_play_cue(cue_menu_music);
        w.menu_frame = 2;
    } else if (w.menu_frame < goal_menu_ready_frame) {
        ++w.menu_frame;
    }

    // Any update without an arrow clears both the count and the latched direction. The count is a
    // u8, so goal_repeat_frames has to stay below 256.
    if (!(g_pad_pressed & (pad_left | pad_right))) {
        s.repeat_count = 0;
        s.repeat_dir = 0;
    } else if (++s.repeat_count >= goal_repeat_frames) {
        s.repeat_count = 0;
        s.repeat_dir = (g_pad_pressed & pad_right) ? 1 : 2;
    }
    // Arrows are ignored during a slide, so prev_card and cur_card stay fixed until the cards have
    // come to rest. Right wins when both are down.
    if (s.anim_dir == 0) {
        const bool right = (g_pad_pressed & pad_right) || s.repeat_dir == 1;
        const bool left = !right && ((g_pad_pressed & pad_left) || s.repeat_dir == 2);
        if (right || left) {
            sound_play_cue(cue_move);
            w.card = wrap_card(w.card + (right ? 1 : -1));
            // The variant belongs to the card and must change with it, as confirm passes it on as
            // the spawn group.
            w.variant = goal_variant_setting(u32(w.card));
            s.prev_card = s.cur_card;
            s.cur_card = s16(right ? (s.cur_card + 1 >= g_goal_card_count ? 0 : s.cur_card + 1)
                                   : (s.cur_card - 1 < 0 ? g_goal_card_count - 1 : s.cur_card - 1));
            s.anim_dir = right ? 1 : 2;
            s.anim_frame = 0;
        }
    }

    // True only in the update that moved the card, since prev_card catches up at the end. A move
    // restarts the guide's motion and dismisses the opening panel; otherwise the motion gives way
    // to the idle one at its last frame.
    if (w.card != w.prev_card) {
        motion_set(a->model, motion_guide);
        w.guide_done = 1;
    } else if (a->model.motion_id == motion_guide && a->model.motion_frame >= motion_frame_count(motion_guide) - 1) {
        motion_play(a->model, motion_guide_idle, 0, 2);
    }

    menu_draw_tiled_background();
    render_set_sprite_layer(8);
    goal_carousel_draw();
    guide_panel_draw(course);

    if (ready && (g_pad_pressed & pad_confirm)) {
        confirm(a, course);
        return;
    }
    if (ready && (g_pad_pressed & pad_cancel)) {
        cancel(a);
        return;
    }
    guide_draw(a);
    w.prev_card = w.card;
    render_set_sprite_layer(0);
}

// Resets the stage's state for a course. Bit 0x10 of the stage flags and the enemy count, both
// raised by the menu's constructor, are taken back here.
void goal_course_setup() {
    g_stage_flags = (g_stage_flags & ~0x38u) | 0x2;
    g_enemy_count = 0;
    game_set_stage_counters();
    // Four levels are added for each player: level 3 with two players becomes 11.
    g_typing_level = s16(g_typing_level + 4 * g_player_count);
    for (u32 i = 0; i < 3; ++i) g_round_counters[i] = 0;
    sound_select_stage_bank();
    motion_queue_mode_sets();
    // Blocks until the queued requests are done, among them the unloads that confirm has just
    // made.
    res_wait_all();
    prop_once_flags_reset();
    collide_clear_mesh_sets();
}
