/*
 * Runs the keyboard tutorial as a state machine whose current state is the step function held in
 * a.task.update. tutorial_spawn picks the lesson menu or a lesson from the spawn parameter; the
 * menu points the script at the chosen lesson's area and ends its object. A lesson goes from a
 * choice (part list or practice settings) to play_step, then to after_part_step, or to exit_step
 * when the player gives up. The steps share tw, the script's area and section globals, and
 * g_event_flags, from which play_step learns which behaviours are wanted and when the part is
 * over.
 */
#include "tutorial_object.h"

#include <iterator>

#include "actor_record.h"
#include "camera_slots.h"
#include "credits.h"
#include "event_script.h"
#include "frame_present.h"
#include "framework_services.h"
#include "free_camera.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "hud_layout.h"
#include "keyboard_3d.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "skip_prompt.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "tutorial_demo.h"
#include "tutorial_display.h"
#include "tutorial_guide.h"
#include "tutorial_hud.h"
#include "tutorial_instructor.h"
#include "tutorial_lessons.h"
#include "tutorial_menu.h"
#include "tutorial_pictures.h"
#include "tutorial_practice.h"
#include "tutorial_state.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 pad_confirm = 8, pad_back = 2, pad_up = 16, pad_down = 32, pad_left = 64, pad_right = 128;
constexpr u32 cue_move = 0xa9, cue_confirm = 0x121a9, cue_back = 0x500a9, music_menu = 0x10000028;
constexpr u32 picture_after_lesson3 = 3605;
// The lists and menus stand where the open lid of the 3D keyboard rises: drawn at the key
// prompts' depth they lie in front of it instead of being cut by it.
constexpr f32 menu_depth = 2.0f;
constexpr u32 picture_after_again = 3629, picture_after_list = 3600, picture_lesson2_title = 3707;
// Two entries, for lessons 0 and 1 only, like voice_after: whoever indexes them by lesson must
// have ruled out 2 and 3 first.
constexpr u32 voice_greeting[2] = { 0x2000003c, 0x2000003d };
constexpr u32 voice_after[2] = { 0x20000041, 0x20000042 };
constexpr s32 reminder_frames[3] = { 1500, 2400, 3600 };
constexpr u32 reminder_voices[3] = { 0x2000003e, 0x2000003f, 0x20000040 };
constexpr s32 reminder_motions[3] = { 0x3f3, 0x3f3, 0x3f4 };
constexpr s32 motion_greeting = 0x3ec;
constexpr u32 instructor_model_group = 196, instructor_motion_set = 48;
constexpr s32 exit_blank_from = 121;

// The object's own words beside the actor record (one tutorial object at a time).
struct tutorial_words {
    s32 play_frames;
    s32 frames;            // of the current menu or state
    // The chosen row of the part list or the practice settings; in the lesson menu a copy of the
    // carousel's cursor.
    s32 cursor;
    // The choice in the menu after a part; in the lesson menu a copy of the lesson the cards stand
    // for.
    s32 second_cursor;
    s32 lessons_open;
    // Flips on each run of behaviour_group_done, so that the flag is cleared on every second run.
    u32 toggle6;
    practice_settings practice;   // lesson 3's settings, kept while the lesson lasts
    lesson_carousel carousel;     // the lesson menu's cards
};
// Both inits wipe this, so nothing here passes from the menu to a lesson; what must outlast the
// object, such as the last menu cursor, lives in g_tutorial.
tutorial_words tw = {};

// Relies on an actor beginning with its task header.
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

u32 pad(u32 bits) {
    // The second player's buttons sit 16 bits above the first's, and with g_active_player 2 either
    // pad counts. The result may therefore be a shifted bit: test it against zero, not against the
    // bit asked for.
    const u32 mask = g_active_player == 1 ? bits << 16 : g_active_player == 2 ? bits | bits << 16 : bits;
    return g_pad_pressed & mask;
}

// A mode outside the table, negative ones included since they turn into huge unsigned values,
// falls back to lesson 0, so the result can index tutorial_lessons.
u32 lesson() { return u32(g_lesson_mode) < tutorial_lesson_count ? u32(g_lesson_mode) : 0; }

void point_script(u16 area, s16 section) {
    // The globals change even when the stage has no such script; the pointer is then null and only
    // a trace tells of it. The section set here is also what the steps after a part read to know
    // which part was played.
    g_area = area;
    g_script_section = section;
    g_script_ptr = event_script_address(g_stage, area, section);
    // A fresh section: a wait it starts with counts from now, not as the halted command's.
    g_script_yield = 0;
    if (!g_script_ptr) wqTrace("tutorial: stage %u has no area %u section %d\n", g_stage, u32(area), s32(section));
}

// The instructor's channels go with the object.
void end_object(actor& a) {
    model_free_channels(a);
    // Gives back the count that menu_init or lesson_init added; the test keeps it from going below
    // zero.
    if (g_enemy_count) --g_enemy_count;
    task_end_current();
}

// The camera: slot 1 still, at (0, 3, -40) looking down the z axis, where the instructor is
// seen beside the menu's cards and beside the 3D keyboard.
void tutorial_camera_init() {
    camera_select_mode(0, 0);
    camera_show_slot(1);
    camera_slot& s = g_camera_slots[1];
    s.pose.eye[0] = 0.0f, s.pose.eye[1] = 3.0f, s.pose.eye[2] = -40.0f;
    s.pose.angle[1] = 0x8000;
    const f32 target[3] = { 0.0f, 3.0f, 0.0f };
    camera_look_at(&s.pose, target, 0);
    // A still camera focuses on nothing: the script's waits on the live count can pass.
    g_focus_clear = 1;
}

// ---- the lesson menu ------------------------------------------------------------------

// The menu's own pictures, the mode select's card frame, ring, arrows and key hints, and the
// drill ring's group it shares them with. The backdrop and the panel are the system group's.
constexpr u32 menu_picture_groups[] = { tutorial_menu_picture_group, 429, 430, 434 };
// Our panels are filled windows: the menu's panel lies between the backdrop (200) and the
// cards (100), with the instructor and the description box in front of it.
constexpr f32 menu_panel_far = 150.0f;

void menu_leave(actor& a) {
    for (u32 g : menu_picture_groups) res_request_picture_group_unload(g);
    frame_skip_flip();
    end_object(a);
}

// A lesson that is not open yet gets its own motion. Reads tw.lessons_open, so that must be set
// before the first call.
s32 instructor_motion_for(s32 cursor) { return cursor < tw.lessons_open ? instructor_motion_menu : instructor_motion_closed; }

void menu_step(task_header* t) {
    actor& a = *as_actor(t);
    g_current_actor = &a;
    // Taken before any key is read. It still holds at the confirm test below, because a move of
    // the cursor returns first.
    const bool open = tw.carousel.cursor < tw.lessons_open;
    menu_draw_tiled_background();
    sprite_draw(tutorial_menu_picture_title, 320.0f, 54.0f, 2.0f, 1.0f, 1.0f, 0, 0xA);
    tutorial_instructor_draw(a);
    tutorial_menu_draw_info(tw.frames, tw.carousel.cursor, open);
    menu_draw_panel_at_depth(1, 1.0f, menu_panel_far);
    tutorial_menu_carousel(tw.carousel, tw.lessons_open);
    tw.cursor = tw.carousel.cursor;
    tw.second_cursor = tw.carousel.shown;
    g_tutorial.last_menu_cursor = tw.cursor;
    if (++tw.frames == 1) sound_play_cue(music_menu);
    // Keys are dropped while the cards slide. A move made now starts its slide in the next step's
    // tutorial_menu_carousel call, and keys count again from the tenth step on.
    if (!lesson_carousel_still(tw.carousel)) return;
    if (pad(pad_left) || pad(pad_right)) {
        // Adding 3 and masking is one step back round the ring: from 0 to 3. The cursor may rest
        // on a closed lesson; only confirming it is refused.
        tw.carousel.cursor = (tw.carousel.cursor + (pad(pad_right) ? 1 : 3)) & 3;
        g_tutorial.last_menu_cursor = tw.cursor = tw.carousel.cursor;
        sound_play_cue(cue_move);
        tutorial_instructor_motion(a, instructor_motion_for(tw.cursor));
        return;
    }
    if (pad(pad_confirm) && open) {
        sound_play_cue(sound_cue_stop_music);
        sound_play_cue(cue_confirm);
        g_lesson_mode = s8(tw.cursor);
        // Section 0 of the lesson's area takes over from here; this object ends right after, and
        // the lesson runs in an object spawned with another parameter.
        point_script(tutorial_lessons[tw.cursor].area, 0);
        menu_leave(a);
        return;
    }
    if (pad(pad_back)) {
        sound_play_cue(sound_cue_stop_all);
        sound_play_cue(cue_back);
        game_request_reset();
        credit_clear();
        scene_goto(scene_mode_select);
        menu_leave(a);
    }
}

void load_pictures() {
    res_request_picture_group(tutorial_picture_group);
    res_request_model_group(instructor_model_group);
    res_request_motion_set(instructor_motion_set);
    res_wait_all();
}

void menu_init(actor& a) {
    g_lesson_mode = 0;
    for (u32 g : menu_picture_groups) res_request_picture_group(g);
    res_request_model_group(instructor_model_group);
    res_request_motion_set(instructor_motion_set);
    res_wait_all();
    ++g_enemy_count;
    // The order matters: the wipe comes first, then the open count and the cursor, because the
    // instructor's first motion below is chosen from both.
    tw = tutorial_words{};
    tw.lessons_open = s32(tutorial_lessons_open(tutorial_progress()));
    tw.carousel = lesson_carousel_at(g_tutorial.last_menu_cursor);
    tw.cursor = tw.second_cursor = tw.carousel.cursor;
    tutorial_camera_init();
    tutorial_instructor_init(a, instructor_motion_for(tw.cursor));
    a.task.update = menu_step;
}

// ---- the lesson -----------------------------------------------------------------------

void play_step(task_header* t);
void part_list_step(task_header* t);
void after_part_step(task_header* t);
void free_practice_step(task_header* t);
void exit_step(task_header* t);

void start_part(actor& a, s16 section) {
    point_script(g_area, section);
    // Set anew for each part, from the section being started, so a level left by the part before
    // does not carry over.
    g_tutorial.stats.counters[drill_level_byte] = tutorial_part_level(lesson(), section, tutorial_kana());
    g_event_flags[tutorial_flag_part_runs] = 1;
    // Must be cleared before play_step runs, which would otherwise take the part before's end for
    // this one's and leave at once.
    g_event_flags[tutorial_flag_part_ended] = 0;
    g_event_flags[tutorial_flag_give_up] = 0;
    tw.play_frames = 0;
    a.task.update = play_step;
}

void part_list_step(task_header* t) {
    actor& a = *as_actor(t);
    g_current_actor = &a;
    // Nothing is counted until the keyboard is ready and the instructor has entered, so the
    // greeting and the reminders are timed from the first frame the list is drawn.
    if (!keyboard_3d_ready()) return;
    tutorial_hud_draw();
    tutorial_instructor_draw(a);
    if (!tutorial_instructor_entered()) return;
    const u32 l = lesson();
    const bool kana = tutorial_kana();
    const u32 count = tutorial_part_count(l, kana);
    const s32 progress = tutorial_progress()[l];
    for (u32 i = 0; i < count; ++i)
        if (tutorial_part_shown(i, count, progress))
            sprite_draw(tutorial_part_picture(l, i, kana) + (s32(i) == tw.cursor ? 0 : 1), 376.0f, 104.0f + 32.0f * f32(i),
                        menu_depth, 1.0f, 1.0f, 0, 0);
    ++tw.frames;
    // The counter passes 1 only once per visit to the list. Lessons from 2 up are kept out because
    // voice_greeting has two entries.
    if (tw.frames == 1 && l < 2) {
        sound_play_cue(voice_greeting[l]);
        tutorial_instructor_motion(a, motion_greeting);
    }
    // Compared for equality, so each reminder plays once per visit. Moving the cursor does not
    // restart the count.
    for (u32 r = 0; r < std::size(reminder_frames); ++r)
        if (tw.frames == reminder_frames[r]) {
            sound_play_cue(reminder_voices[r]);
            tutorial_instructor_motion(a, reminder_motions[r]);
        }
    if (pad(pad_up) || pad(pad_down)) {
        tw.cursor = s32(tutorial_part_cursor_move(u32(tw.cursor), pad(pad_down) ? 1 : -1, count, progress));
        sound_play_cue(cue_move);
        return;
    }
    bool confirm = pad(pad_confirm) != 0;
    if (pad(pad_back)) {
        // Back first jumps to the last item and only on that item acts as confirm. With the four
        // kana items of lesson 1, back on cursor 0 goes to 3, and a second back starts section 6.
        if (tw.cursor + 1 == s32(count)) confirm = true;
        else tw.cursor = s32(count) - 1;
    }
    if (!confirm) return;
    sound_play_cue(sound_cue_stop_voice);
    sound_play_cue(cue_confirm);
    // The last item has no voice of its own. Lesson 1's kana list begins at the second picture, so
    // its voices shift by one as well: cursor 0 plays voice_base + 1.
    if (tw.cursor + 1 < s32(count))
        sound_play_cue(tutorial_lessons[l].voice_base + u32(tw.cursor) + (l == 1 && kana ? 1 : 0));
    start_part(a, tutorial_part_section(l, u32(tw.cursor), kana));
}

void part_list_return(actor& a) {
    // Must come before point_script, which overwrites the section that says which part was
    // finished.
    tutorial_progress_finish(lesson(), g_script_section);
    g_event_flags[tutorial_flag_part_runs] = 0;
    tw.cursor = tw.second_cursor = 0;
    // With the frame count back at zero the list greets again and its reminders start over.
    tw.frames = tw.play_frames = 0;
    point_script(g_area, 1);
    a.task.update = part_list_step;
}

void after_part_step(task_header* t) {
    actor& a = *as_actor(t);
    g_current_actor = &a;
    tutorial_hud_draw();
    const u32 l = lesson();
    ++tw.frames;
    // Lesson 3 has no choice here: after 300 frames, or sooner on confirm, it goes back to the
    // practice settings. Zeroing tw.frames makes their music and voice play again.
    if (l == 3) {
        sprite_draw(picture_after_lesson3, 376.0f, 200.0f, menu_depth, 1.0f, 1.0f, 0, 0);
        if (tw.frames >= 300 || pad(pad_confirm)) {
            tutorial_flags_reset();
            point_script(g_area, 1);
            tw.cursor = tw.frames = 0;
            a.task.update = free_practice_step;
        }
        return;
    }
    if (l == 2) {
        // Again, show again, next. While the demonstration plays again the menu is hidden.
        if (g_event_flags[tutorial_flag_drill]) return;
        sprite_draw(picture_lesson2_title, 372.0f, 133.0f, menu_depth, 1.0f, 1.0f, 0, 0);
        for (u32 i = 0; i < 3; ++i)
            sprite_draw(tutorial_lessons[2].part_pictures[0] + 2 * i + (s32(i) == tw.second_cursor ? 0 : 1), 372.0f,
                        161.0f + 28.0f * f32(i), menu_depth, 1.0f, 1.0f, 0, 0);
        if (pad(pad_up) || pad(pad_down)) {
            // Adding 2 modulo 3 is one step up, so up from the first row lands on the last.
            tw.second_cursor = (tw.second_cursor + (pad(pad_down) ? 1 : 2)) % 3;
            sound_play_cue(cue_move);
            return;
        }
        if (!pad(pad_confirm)) return;
        sound_play_cue(cue_confirm);
        // Progress is recorded whichever row is confirmed, also for playing the part again.
        tutorial_progress_finish(l, g_script_section);
        const s16 section = g_script_section;
        tutorial_flags_reset();
        // Showing again stays in this step: the drill flag hides the menu through the return above
        // until it is cleared, and the menu then comes back with its first row chosen.
        if (tw.second_cursor == 1) {
            g_event_flags[tutorial_flag_drill] = 1;
            tw.frames = tw.play_frames = tw.second_cursor = 0;
            const tutorial_prop_record* records = nullptr;
            if (tutorial_demo_records(l, &records)) tutorial_prop_spawn(records[0]);
            return;
        }
        // Next skips one section more once lesson 2 has progress: from section 2 it is 4,
        // otherwise 3. The progress is read after the finish call above, so it already includes
        // this part.
        const s16 next = tw.second_cursor == 2 ? s16(section + 1 + (tutorial_progress()[2] ? 1 : 0)) : section;
        start_part(a, next);
        return;
    }
    // Only lessons 0 and 1 get this far, which keeps voice_after inside its two entries.
    if (tw.frames == 1) sound_play_cue(voice_after[l]);
    sprite_draw(picture_after_again + (tw.second_cursor == 0 ? 0 : 1), 376.0f, 200.0f, menu_depth, 1.0f, 1.0f, 0, 0);
    sprite_draw(picture_after_list + (tw.second_cursor == 1 ? 0 : 1), 376.0f, 232.0f, menu_depth, 1.0f, 1.0f, 0, 0);
    if (pad(pad_up)) tw.second_cursor = 0;
    // Back only moves the choice to the list row; confirm is still needed to leave.
    if (pad(pad_down) || pad(pad_back)) tw.second_cursor = 1;
    if (!pad(pad_confirm)) return;
    sound_play_cue(sound_cue_stop_voice);
    sound_play_cue(cue_confirm);
    const s16 section = g_script_section;
    tutorial_flags_reset();
    if (tw.second_cursor == 1) {
        sound_play_cue(0x20000049 + u32(wqRand(0, 3)));
        part_list_return(a);
        return;
    }
    sound_play_cue(0x20000045 + u32(wqRand(0, 3)));
    start_part(a, section);
}

// ---- lesson 3's free-practice settings -----------------------------------------------------

constexpr u32 music_practice = 0x10000027, voice_practice = 0x20000059, cue_practice_start = 0x10000021;
constexpr u32 picture_practice_rows[practice_row_count] = { 3716, 3718, 3720, 3722, 3714, 3724 };

// Six rows, one more than a part list holds: closer together than the list's, so that the last
// one's words end above the 3D keyboard's top edge (y 258 once it is ready).
f32 practice_row_y(u32 row) { return 96.0f + 27.0f * f32(row); }

// A small key picture for a setting's value, right of its row.
void practice_value_draw(u32 row, char ch, u32 place) {
    // The key pictures follow character codes from the space, 0x20, on: '2' is 0x32, so it draws
    // the first picture plus 18.
    sprite_draw(tutorial_key_picture_first + u32(ch - 0x20), 520.0f + 24.0f * f32(place), practice_row_y(row), menu_depth, 0.4f,
                0.4f, 0, 0);
}

void practice_draw() {
    for (u32 i = 0; i < practice_row_count; ++i)
        sprite_draw(picture_practice_rows[i] + (s32(i) == tw.cursor ? 0 : 1), 376.0f, practice_row_y(i), menu_depth, 1.0f, 1.0f,
                    0, 0);
    const practice_settings& p = tw.practice;
    // Levels count from 0 but are shown from 1: level 4 draws '5'. The remainder keeps the
    // character a digit from 1 to 5.
    practice_value_draw(0, char('1' + p.level % 5), 0);
    practice_value_draw(1, p.numbers ? 'Y' : 'N', 0);
    practice_value_draw(2, p.symbols ? 'Y' : 'N', 0);
    const u32 count = practice_zombie_count(p.count_index);
    // Two digits with a leading zero, so the count must stay below 100: 25 draws '2' and then '5'.
    practice_value_draw(3, char('0' + count / 10), 0);
    practice_value_draw(3, char('0' + count % 10), 1);
}

void free_practice_step(task_header* t) {
    actor& a = *as_actor(t);
    g_current_actor = &a;
    if (!keyboard_3d_ready()) return;
    tutorial_hud_draw();
    tutorial_instructor_draw(a);
    if (++tw.frames == 1) {
        sound_play_cue(music_practice);
        sound_play_cue(voice_practice);
    }
    practice_draw();
    u32 cursor = u32(tw.cursor);
    const practice_keys keys = { pad(pad_up) != 0, pad(pad_down) != 0, pad(pad_left) != 0,
                                 pad(pad_right) != 0, pad(pad_confirm) != 0, pad(pad_back) != 0 };
    // practice_step works on the settings and on this local cursor, which is written back below;
    // the choice it returns tells what to play and where to go.
    const practice_choice c = practice_step(tw.practice, cursor, keys);
    tw.cursor = s32(cursor);
    if (c == practice_choice::moved || c == practice_choice::changed) sound_play_cue(cue_move);
    if (c == practice_choice::start) {
        sound_play_cue(cue_confirm);
        sound_play_cue(cue_practice_start);
        // The filter, level, word source and zombie count are all in place before start_part
        // points the script at section 2.
        practice_filter_apply(tw.practice, tutorial_kana());
        g_tutorial.word_category = tw.practice.level;
        drill_word_source_pick(tw.practice.level);
        g_tutorial.zombie_count = practice_zombie_count(tw.practice.count_index);
        g_tutorial.doors_reset = 1;
        tw.cursor = 0;
        start_part(a, 2);
    } else if (c == practice_choice::leave) {
        sound_play_cue(sound_cue_stop_effects);
        // The row goes back to the first, but tw.practice is kept, so the player finds the same
        // settings after the part. Leaving is a part too: section 3.
        tw.cursor = 0;
        start_part(a, 3);
    }
}

void exit_step(task_header* t) {
    actor& a = *as_actor(t);
    g_current_actor = &a;
    // Counts from the zero play_step left. From frame 121 on the flip is skipped while the wait
    // for the keyboard goes on.
    if (++tw.frames >= exit_blank_from) frame_skip_flip();
    // The object stays until the 3D keyboard is gone; only then are the stage and script set for
    // what follows and the instructor's models given up.
    if (keyboard_3d_current()) return;
    tutorial_flags_reset();
    g_stage = tutorial_stage;
    point_script(0, 0);
    res_request_model_group_unload(instructor_model_group);
    end_object(a);
}

void play_step(task_header* t) {
    actor& a = *as_actor(t);
    g_current_actor = &a;
    ++tw.play_frames;
    if (keyboard_3d_ready()) {
        tutorial_hud_draw();
        tutorial_instructor_draw(a);
    }
    // Runs even while the keyboard is not ready, so the flags are served from the part's first
    // frame.
    tutorial_run_behaviours(a);
    // Enter asks the skip prompt to cut the script's explanation short; the prompt takes the
    // request while the script offers the skip, and a prompt made later starts without it.
    if (key_get_pressed(0) == key_code_enter || key_get_pressed(1) == key_code_enter) g_skip_request = 1;
    // Giving up is looked at only once the part has also been marked as ended; the give-up flag
    // alone does not stop it.
    if (!g_event_flags[tutorial_flag_part_ended]) return;
    tw.frames = 0;
    if (g_event_flags[tutorial_flag_give_up]) {
        g_event_flags[tutorial_flag_group_done] = 1;
        sound_play_cue(sound_cue_stop_effects);
        sound_play_cue(sound_cue_stop_voice);
        a.task.update = exit_step;
        return;
    }
    // Sets the row chosen first afterwards: playing again in lesson 2, going back to the list in
    // lessons 0 and 1.
    tw.second_cursor = lesson() == 2 ? 0 : 1;
    a.task.update = after_part_step;
}

void lesson_init(actor& a) {
    ++g_enemy_count;
    load_pictures();
    tw = tutorial_words{};
    tutorial_instructor_init(a, instructor_motion_first);
    g_tutorial.stats = drill_stats{};
    drill_stats_reset(g_tutorial.stats);
    drill_slowest_clear(g_tutorial.stats);
    tutorial_flags_reset();
    keyboard_spawn();
    tutorial_camera_init();
    // Picks only the first step: 1 and 2 open the part list, 4 the practice settings, and 3, the
    // one value left after tutorial_spawn's checks, starts section 2 at once. Which lesson it is
    // comes from g_lesson_mode, which must already be set.
    const u32 sub_mode = a.spawn_param;
    if (sub_mode == 1 || sub_mode == 2) {
        point_script(g_area, 1);
        a.task.update = part_list_step;
    } else if (sub_mode == 4) {
        point_script(g_area, 1);
        a.task.update = free_practice_step;
    } else {
        g_script_section = 0;   // lesson 2 starts its first part at once
        start_part(a, 2);
    }
}

// ---- lesson behaviours ----------------------------------------------------------------

void behaviour_nothing(actor&) {}
void behaviour_instructor(actor& a) {
    tutorial_instructor_motion(a, instructor_motion_menu);
    // Clearing its own flag makes this run once per request.
    g_event_flags[0] = 0;
}
void behaviour_guide(actor&) {
    if (lesson() == 0) tutorial_guide_start();
    g_event_flags[tutorial_flag_show_keys] = 0;
}
void behaviour_stats_reset(actor&) {
    drill_stats_reset(g_tutorial.stats);
    g_event_flags[tutorial_flag_reset_stats] = 0;
}
void behaviour_group_done(actor&) {
    // The first run flips the toggle to 1 and leaves the flag up; the second flips it to 0 and
    // clears it. The flag can thus be seen for one more pass.
    if (tw.toggle6 ^= 1) return;
    g_event_flags[tutorial_flag_group_done] = 0;
}

using lesson_behaviour = void (*)(actor&);
// An entry's place is the number of the flag that runs it, so inserting or moving one rebinds
// those behind it. behaviour_nothing holds the places of flags 1 to 3 and leaves them as they are.
constexpr lesson_behaviour lesson_state_table[] = {
    behaviour_instructor, behaviour_nothing, behaviour_nothing, behaviour_nothing, behaviour_guide,
    behaviour_stats_reset, behaviour_group_done, drill_dispatch, drill_demo_spawn, drill_results,
};

} // namespace

// Goes through the flags in rising order and reads each at its turn: a behaviour that sets a
// higher flag has it served in the same pass, a lower one in the next. Only the value 1 counts as
// set.
void tutorial_run_behaviours(actor& a) {
    for (u32 n = 0; n < std::size(lesson_state_table); ++n)
        if (g_event_flags[n] == 1) lesson_state_table[n](a);
}

void tutorial_spawn(task_header* task) {
    actor& a = *as_actor(task);
    a.target_index = -1;
    a.focus_index = 255;
    // 0 is the menu and 1 to 4 are the lessons' sub-modes; for anything higher the task ends
    // before either init has added to the enemy count.
    if (a.spawn_param == 0) menu_init(a);
    else if (a.spawn_param <= 4) lesson_init(a);
    else {
        wqTrace("tutorial: sub-mode %u does not exist\n", u32(a.spawn_param));
        task_end_current();
    }
}
