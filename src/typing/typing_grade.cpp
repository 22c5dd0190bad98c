// Grades, typing speed, level points and banners.
#include "typing_grade.h"

#include <cmath>
#include <cstring>

#include "frontend_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_layout.h"
#include "stage_services.h"
#include "panel_frame.h"
#include "typing_score.h"
#include "typing_services.h"
#include "wq_math.h"

// Turns finished words into grades, typing speed, score and level points, and shows the results
// through tasks. grade_result_create attaches a task to the word; a word grade does its scoring
// and bursts the panel on its first update, then draws the mark until its time is up and frees the
// word. The times and counts gathered on the way feed the stage speed and, through the player
// records, the totals. Item banners are separate tasks that take turns by ticket number.
s32 g_stage_typing_time[2] = {};
s32 g_stage_typed_count[2] = {};
// Stays within 0..99, since reaching 100 raises the typing level and starts again from 0.
u8 g_level_points = 0;
// Calls of typing_level_override_tick left before the override level takes effect; 0 means none is
// pending.
u32 g_level_override_count = 0;
u32 g_level_override_level = 0;
// Both ticket numbers are bytes that wrap from 255 to 0 in the same way, so the order holds while
// fewer than 256 banners are waiting.
u8 g_banner_next_ticket = 0;
u8 g_banner_serving = 0;

namespace {

// Indexed by grade, 0 being the best. Two words of grade 0 give 50 + 50 and so raise the level.
const u8 level_points_by_grade[6] = { 50, 40, 30, 20, 20, 20 };

// A picture or model number of 0 means that part of the banner is not drawn.
struct banner_row {
    u32 picture;
    u32 model;
    f32 x_offset;
    f32 y_offset;
    f32 scale;
};
const banner_row hud_banner_table[hud_banner_kind_count] = {
    { 0, 0, 0, 0, 0 },           { 3932, 7141, 68, 176, 0.75f }, { 3438, 7133, 72, 175, 0.75f },
    { 4071, 7142, 71, 179, 0.6f }, { 3426, 7129, 73, 180, 0.9f }, { 3998, 7140, 78, 172, 0.6f },
    { 3362, 7130, 78, 179, 0.65f }, { 4104, 7125, 78, 178, 0.45f }, { 4104, 7126, 78, 178, 0.45f },
    { 4104, 7124, 78, 178, 0.45f }, { 3451, 7136, 78, 181, 0.65f }, { 3428, 7131, 78, 179, 0.65f },
    { 3440, 7135, 84, 180, 0.35f }, { 3360, 0, 81, 175, 0.75f },    { 4128, 7139, 81, 180, 0.6f },
    { 3458, 7138, 81, 180, 0.6f },  { 0, 7143, 0, 0, 0 },           { 4104, 7128, 82, 173, 0.45f },
    { 3439, 7134, 77, 174, 0.5f },  { 3509, 7132, 80, 180, 0.35f }, { 4084, 7123, 81, 177, 0.55f },
    { 3453, 7127, 77, 173, 0.6f },
};

// One piece of a burst word panel.
struct panel_piece {
    // The header has to stay the first member, because piece_update casts the task pointer
    // straight to the piece.
    task_header task;
    f32 position[3];
    f32 velocity[3];
    s32 angles[3];
    s32 spin[3];
    f32 scale;
    u32 model;
    s32 age;
};

constexpr s32 piece_frames = 60;
constexpr s32 lock_flash_frames = 15;
constexpr u32 shatter_columns_max = 64;   // a panel wider than this bursts as this wide

u32 random_u16() { return static_cast<u32>(wqRand(0, 32767)) & 0xFFFF; }

grade_result_task* grade_of(task_header* task) { return reinterpret_cast<grade_result_task*>(task); }

bool ending_state() { return g_scene == scene_stage_play && g_scene_state == 8; }

u8 word_size_large() { return g_user_data[user_data_word_size] == 1 ? 1 : 0; }

// Pieces and marks keep one size on screen beyond 40 units of depth and within 30 (35 and 25
// with large words), and grow on the screen in between.
f32 depth_scaled(f32 scale, f32 z) {
    // With normal words, scale 1 becomes 60 / 40 = 1.5 at z -60 and 15 / 30 = 0.5 at z -15, and
    // stays 1 at z -35. Scaling with depth cancels the shrinking of perspective outside the middle
    // band.
    const f32 o = word_size_large() ? 5.0f : 0.0f;
    if (z < o - 40) return scale * (-z) / (40 - o);
    if (z > o - 30) return scale * (-z) / (30 - o);
    return scale;
}

void piece_update(task_header* task) {
    panel_piece& p = *reinterpret_cast<panel_piece*>(task);
    // A constant pull downwards, added every frame, bends the path of the piece into a fall.
    p.velocity[1] -= 0.01f;
    for (u32 i = 0; i < 3; ++i) {
        p.position[i] += p.velocity[i];
        p.angles[i] += p.spin[i];
    }
    const f32 age = f32(p.age) / piece_frames;
    const f32 s = depth_scaled(p.scale, p.position[2]);
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(p.position[0], p.position[1], p.position[2]);
    matrix_rotate_y(p.angles[1]);
    matrix_rotate_x(p.angles[0]);
    matrix_rotate_z(p.angles[2]);
    matrix_scale(s, s, s);
    // The fade starts slowly and speeds up: at age 30 of 60 the piece still has 1 - 0.25 = 0.75 of
    // its opacity.
    model_draw_alpha(p.model, 1.0f - age * age);
    matrix_pop(1);
    if (++p.age >= piece_frames) task_end_current();
}

// Lesson cues and shortened displays of the drills, on a graded word's first frame.
void lesson_effects(grade_result_task& g, s32 value) {
    // Lower grades are better, so an argument of 2 gives the first cue to grades 0 to 2 and the
    // second cue to the rest.
    const auto cue_by_grade = [&](s32 best) { sound_play_cue(g.grade <= best ? 0x3616A9 : 0x5417A9); };
    const auto course_stats = [&]() {
        course_record_word_stats(g.speed, value);
        hud_meter_add(u32(g.player), f32(value + g.speed));
    };
    const u32 mode = g_game_mode;
    const u16 area = g_area;
    if ((mode == 3 && area == 9) || (mode == 9 && area == 3) || (mode == 10 && area == 21)) cue_by_grade(2);
    else if (mode == 3 && area == 17) sound_play_cue(0x3616A9);
    else if (mode == 3 && area == 21) cue_by_grade(1);
    else if ((mode == 3 && area == 25) || (mode == 9 && area == 1) || (mode == 10 && area == 19)) g.frame = 70;
    else if (mode == 8 && area == 1) course_stats();
    else if ((mode == 9 && area == 9) || (mode == 10 && area == 27)) {
        // Starting the frame count at 70 takes seventy frames off the time the mark is shown.
        g.frame = 70;
        course_stats();
    }
}

void grade_word_first_frame(grade_result_task& g) {
    word_target& t = *g.target;
    const actor* a = target_actor(&t);
    const u32 word_class = a ? a->word_class : 0;
    const u32 p = g.player == 1 ? 1 : 0;
    // A shared word is graded as the whole word, not its last part.
    const typing_prompt& shown = t.shared ? t.shared->whole_prompt : t.prompt;
    // The caption is counted at two bytes a character, and the scan stops at 256 bytes, so the
    // result is at most 128.
    const u32 characters = shown.caption ? u32(strnlen(shown.caption, 256)) / 2 : 0;
    const u32 frames = t.frames[p];
    const u32 value = t.word_value;
    const grade_figures f = grade_word_figures(frames, value);
    g.speed = f.speed;

    if (g_stage == 8 && g_lesson_mode == 1) {
        // This lesson grades on frames alone, ignoring the word's value: 100 frames give grade 2.
        // It adds nothing to the stage typing figures or the level points.
        g.grade = frames < 45 ? 0 : frames < 90 ? 1 : frames < 180 ? 2 : frames < 270 ? 3 : frames < 360 ? 4 : 5;
    } else if (shown.text_length < 2 || (word_class & word_class_short_word) ||
               (g_scene == scene_stage_play && typing_player_input_off(p) &&
                !(g_game_mode == 10 && (g_area == 9 || g_area == 13)))) {
        // Ungraded words, such as those with fewer than two units of text, also add nothing to the
        // typing figures or level points, but they can still score below.
        g.grade = grade_none;
    } else {
        g.grade = f.grade;
        if (characters > 1) {
            g_stage_typing_time[p] += s32(frames);
            // The first unit is left out because the frame count starts at the lock, which that
            // unit's key made. A text of length 5 typed in 60 frames adds 60 to the time and 4 to
            // the count.
            g_stage_typed_count[p] += shown.text_length - 1;
            score_count_word_typed(p, frames, shown.text_length - 1);
        }
        grade_level_points(g.grade);
    }

    if (!(word_class & word_class_no_points)) {
        if (word_class & word_class_short_word) score_add(p, 10, u32(g.grade) + 1);
        else score_add_word(p, value, u32(g.grade) + 1);
        word_history_push(p);
        score_word_difficulty_grade(p, g.grade);
    }

    if (t.shared) {
        // A shared word's mark goes to the middle of the view, one unit ahead, and not to a panel
        // position.
        g.position[0] = 0;
        g.position[1] = 0;
        g.position[2] = -1;
    } else {
        std::memcpy(g.position, t.panel_position, sizeof g.position);
    }
    t.flags |= target_flag_finished;
    grade_word_shatter(&t);
    if (g_focal_scale != 0) {
        // Keeps the mark within 220 of the screen's centre line. At depth 10 with a focal scale of
        // 500 the limit is 4.4 units, which projects back to 4.4 * 500 / 10 = 220.
        const f32 limit = 220 * std::fabs(g.position[2]) / std::fabs(g_focal_scale);
        if (g.position[0] > limit) g.position[0] = limit;
        if (g.position[0] < -limit) g.position[0] = -limit;
    }
    if (!t.shared) {
        for (u32 i = 0; i < word_glyph_slots; ++i) {
            // A glyph number may be stored negative, so the sign is dropped before it is used as a
            // model number. Zero marks an empty slot.
            const s32 caption = t.caption_glyphs[i] < 0 ? -t.caption_glyphs[i] : t.caption_glyphs[i];
            if (caption && model_slot_loaded(u32(caption))) model_release(u32(caption));
            if (g_typing_input_mode != 'K') continue;
            const s32 kana = t.kana_glyphs[i] < 0 ? -t.kana_glyphs[i] : t.kana_glyphs[i];
            if (kana && model_slot_loaded(u32(kana))) model_release(u32(kana));
        }
    }
    // Comes last because it reads the speed and grade set above and may move the frame count
    // forward.
    lesson_effects(g, s32(value));
}

void grade_word_update(task_header* task) {
    grade_result_task& g = *grade_of(task);
    if (!g.target) {
        task_end_current();
        return;
    }
    if (g.speed == 0) grade_word_first_frame(g);   // the speed is 10..100 once graded
    const s32 n = grade_display_frames - g.frame;
    f32 fade = 1.0f, stretch = 1.0f;
    // In the last 15 frames the mark fades and stretches. With 5 left, fade is 0.33 and stretch
    // about 4. The added 0.01 prevents a division by zero on the final drawn frame, where n is 0.
    if (n < 15) {
        fade = f32(n) / 15;
        stretch = 15 / (f32(n) + 0.01f) + 1.0f;
    }
    // The mark starts at 1.5 times its size, shrinks to normal by the middle of the display and
    // then holds.
    const f32 shrink = 1.5f - f32(g.frame) / grade_display_frames;
    hud_placement mark = { g.position[0], g.position[1], g.position[2] + 0.01f, shrink > 1.0f ? shrink : 1.0f,
                           fade, f32(g.player), 1.2f, stretch };
    hud_grade_mark_draw(&mark, g.grade, g.speed);
    if (++g.frame > grade_display_frames) {
        // Clearing the flag and resetting the prompt releases the word from its grade. A shared
        // word's prompt is left as it is.
        g.target->flags &= ~u32(target_flag_finished);
        if (!g.target->shared) typing_prompt_reset(&g.target->prompt);
        task_end_current();
    }
}

void lock_flash_update(task_header* task) {
    grade_result_task& g = *grade_of(task);
    word_target* t = g.target;
    // The flash gives way as soon as the word is finished, and it clears its own effect flag on
    // the way out.
    if (!t || g.frame > lock_flash_frames || (t->flags & target_flag_finished)) {
        if (t) t->flags &= ~u32(target_flag_lock_effect);
        task_end_current();
        return;
    }
    render_set_lights_off(1);
    // A further copy joins every third frame, up to five. The copy at i = 0 has scale 2 and alpha
    // 0, and the one at i = 12 has scale 1.2 and alpha 0.6.
    for (s32 i = 0; i <= 12 && i <= g.frame; i += 3) {
        hud_placement ghost = { t->panel_position[0], t->panel_position[1], t->panel_position[2] - 0.01f,
                                2.0f - f32(i) / 15, f32(i) * 0.05f, 0.0f, 1.0f, 1.0f };
        // The copies shrink onto the panel as fading ghosts; drawn opaque they read as the
        // word written several times over.
        g_panel_fade = ghost.alpha;
        target_draw_panel(&ghost, t);
        // The fade is a global that panel drawing shares, so it goes back to 1 after every copy;
        // otherwise panels drawn later would be faded too.
        g_panel_fade = 1.0f;
    }
    render_set_lights_off(0);
    ++g.frame;
}

// Indexed by kind. A null entry has no task, and grade_result_create returns null for it.
const task_update_fn grade_kind_table[grade_kind_count] = { lock_flash_update, nullptr, nullptr, grade_word_update, nullptr };

// Where an item's banner lies: its name picture (64 x 32, centred) and the square its turning
// model sweeps, the model at the row's offsets left of and below the picture's centre line.
constexpr f32 banner_model_reach = 48.0f;
screen_rect banner_rect(const banner_row& row, f32 x, f32 y) {
    screen_rect r = screen_rect_centred(x + 320, y + 400, 64, 32);
    if (row.model) {
        // The model's offsets count leftwards and downwards from the screen centre (320, 240).
        // Offsets of 68 and 176 with x and y at 0 put its middle at (252, 416), so the square runs
        // from (204, 368) to (300, 464).
        const f32 mx = 320 - (row.x_offset + x), my = 240 + (row.y_offset + y);
        r = screen_rect_union(r, { mx - banner_model_reach, my - banner_model_reach, mx + banner_model_reach, my + banner_model_reach });
    }
    return r;
}

void banner_draw(const hud_banner_task& b) {
    const banner_row& row = hud_banner_table[b.kind];
    const f32 x = 0, y = f32(b.y);
    // An item's banner shows over the street, in the middle of a fight: words step off it.
    if (row.picture || row.model) hud_overlay_set(banner_rect(row, x, y), hud_overlay_item_banner);
    if (row.model && g_focal_scale != 0) {
        const f32 s = row.scale * 0.03f;
        render_set_model_layer(15);
        render_set_tint(0.75f, 0.75f, 0.75f);
        light_set_ambient4(1.0f, 0.75f, 0.75f, 0.75f);
        render_override_cull(1);
        matrix_push(nullptr);
        matrix_identity();
        // At depth 1, dividing by the focal scale makes the offsets come out in screen units after
        // projection.
        matrix_translate(-(row.x_offset + x) / g_focal_scale, -(row.y_offset + y) / g_focal_scale, -1.0f);
        // The angle passes through 0 at frame 60, so the model faces its unturned way halfway
        // through the display.
        matrix_rotate_y((b.frame - 60) * 364);
        matrix_scale(s, s, s);
        model_draw(row.model);
        matrix_pop(1);
        // The cull mode, tint and layer are set back after the model so that later drawing does
        // not inherit the banner's settings.
        render_override_cull(-1);
        light_restore_scene_tint();
        render_set_model_layer(8);
    }
    if (row.picture) {
        render_set_sprite_layer(14);
        sprite_draw(row.picture, x + 320, y + 400, 3.0f, 1.0f, 1.0f, 0, 0);
    }
    if (b.labels & 0x6) {
        render_set_sprite_layer(15);
        if (b.labels & 0x2) sprite_draw(3454, 176, 400, 3.0f, 1.0f, 1.0f, 0, 0);
        if (b.labels & 0x4) sprite_draw(3455, 464, 400, 3.0f, 1.0f, 1.0f, 0, 0);
    }
}

void banner_update(task_header* task) {
    hud_banner_task& b = *reinterpret_cast<hud_banner_task*>(task);
    // A waiting banner neither draws nor ages, so each gets its full display once its turn comes.
    if (g_banner_serving != b.ticket) return;
    banner_draw(b);
    if (++b.frame > 120) {
        // Passes the turn to the next ticket. A banner ended in some other way would skip this
        // step and leave the later ones waiting.
        ++g_banner_serving;
        task_end_current();
    }
}

void banner_queue(s32 kind, u32 labels, s32 y) {
    if (kind < 0 || kind >= s32(hud_banner_kind_count)) return;
    task_header* task = task_create(banner_update, sizeof(hud_banner_task));
    if (!task) return;
    hud_banner_task& b = *reinterpret_cast<hud_banner_task*>(task);
    b.frame = 0;
    b.kind = kind;
    b.labels = labels;
    b.y = y;
    // The ticket is taken only after the task exists. A number handed out without a task would
    // never be served and would block the queue.
    b.ticket = g_banner_next_ticket++;
}

} // namespace

grade_figures grade_word_figures(u32 frames, u32 value) {
    // A word without value gets the lowest speed and grade, which also avoids dividing by zero.
    if (value == 0) return { 10, grade_e };
    f32 t = static_cast<f32>(f64(frames) / (f64(value) / 100.0));
    // The speed is fixed before the corrections for value, which change only the grade. With 100
    // frames and value 80, t is 125 and the speed 95; t then drops to 100, which earns grade_s
    // where 125 would have given grade_a.
    s32 speed = 220 - static_cast<s32>(f64(t) + 0.5);
    speed = speed < 10 ? 10 : speed > 100 ? 100 : speed;
    if (value > 60) t = static_cast<f32>(f64(t) * 0.8);
    // Words of low value are judged more strictly: 17 frames at value 10 give t = 170, raised to
    // 187, so grade_a becomes grade_b.
    if (value < 20) t = static_cast<f32>(f64(t) * 1.1);
    const s32 grade = t < 120 ? grade_s : t < 180 ? grade_a : t < 240 ? grade_b : t < 300 ? grade_c : t < 360 ? grade_d : grade_e;
    return { speed, grade };
}

task_header* grade_result_create(word_target* target, u32 kind, u32 player) {
    if (kind >= grade_kind_count || !grade_kind_table[kind]) return nullptr;
    if (ending_state()) {
        // No task is made in this state, so the prompt is reset here at once. A lock is exempt
        // because its word is still being typed.
        if (kind != grade_kind_lock && target) typing_prompt_reset(&target->prompt);
        return nullptr;
    }
    if (!target) return nullptr;
    if (kind == grade_kind_word) {
        if (actor* a = target_actor(target); a && a->task.owner == actor_tag_word_target) a->last_shooter = u8(player);
    }
    // The flags are set only once the task that clears them exists: a finished flag with no
    // grade behind it would keep the word from ever being typed again. Without room the word
    // ends as its grade would have, at once.
    task_header* task = task_create_child(grade_kind_table[kind], sizeof(grade_result_task), &target->task);
    if (!task) {
        if (kind == grade_kind_word && !target->shared) typing_prompt_reset(&target->prompt);
        return nullptr;
    }
    target->flags |= kind == grade_kind_word ? u32(target_flag_finished) : u32(target_flag_lock_effect);
    grade_result_task& g = *grade_of(task);
    g.target = target;
    std::memset(g.position, 0, sizeof g.position);
    g.frame = 0;
    g.grade = grade_none;
    // Zero tells grade_word_update that the word has not been graded yet, so it must not be given
    // another starting value.
    g.speed = 0;
    g.player = player == 1 ? 1 : 0;
    return task;
}

void grade_word_shatter(word_target* target) {
    if (!target) return;
    s32 n = target->panel_width;
    if (n <= 0) return;
    if (n > s32(shatter_columns_max)) n = shatter_columns_max;
    hud_placement at = { target->panel_position[0], target->panel_position[1], target->panel_position[2],
                         target->one, 1.0f, 0.0f, 1.0f, 1.0f };
    // The position is clamped for the whole panel before the pieces are laid out, so they burst
    // from a place on the screen.
    hud_panel_clamp_to_screen(&at, n);
    const f32 size = at.scale * 0.95f;
    static const s32 rows[4] = { 1, 0, -1, -2 };
    for (s32 r : rows) {
        for (s32 j = 0; j < n; ++j) {
            // Columns count down around the middle: 2, 1, 0, -1, -2 for a width of 5, and 1, 0,
            // -1, -2 for a width of 4.
            const s32 column = (n - 1) / 2 - j;
            task_header* task = task_create(piece_update, sizeof(panel_piece));
            // When no more tasks can be made the burst stays partial; the pieces already created
            // carry on by themselves.
            if (!task) return;
            panel_piece& p = *reinterpret_cast<panel_piece*>(task);
            p.position[0] = at.x + f32(column) * size * 0.75f;
            p.position[1] = at.y + f32(r) * size * 0.75f;
            p.position[2] = at.z;
            // Each piece gets between 0.76 and 1.0 of the common size.
            p.scale = (1.0f - f32(random_u16() % 25) * 0.01f) * size;
            // Sideways speed grows with the distance from the middle column, so the panel flies
            // apart outwards.
            p.velocity[0] = f32(column) * 0.05f;
            p.velocity[1] = f32(random_u16() % 5) * 0.07f;
            p.velocity[2] = f32(random_u16() % 5) * -0.05f;
            p.angles[0] = p.angles[1] = p.angles[2] = 0;
            p.spin[0] = s32(random_u16() % 20) * 8192 / 90;
            p.spin[1] = s32(random_u16() % 80) * 8192 / 90;
            p.spin[2] = s32(random_u16() % 20) * 8192 / 90;
            p.model = 3420 + random_u16() % 5;
            p.age = 0;
        }
    }
}

void grade_speed_reset_stage() {
    for (u32 p = 0; p < 2; ++p) {
        g_stage_typing_time[p] = 0;
        g_stage_typed_count[p] = 0;
    }
    g_level_points = 0;
}

void grade_speed_add_stage(u32 player) {
    if (player > 1) return;
    player_record& r = g_players[player];
    // Only positive figures are added, since a negative one would turn into a huge unsigned
    // number. This must run before grade_speed_load_totals, which overwrites the stage figures
    // with the totals; adding those would count them twice.
    if (g_stage_typing_time[player] > 0) r.typing_time += u32(g_stage_typing_time[player]);
    if (g_stage_typed_count[player] > 0) r.typed_count += u32(g_stage_typed_count[player]);
}

s32 grade_speed_load_totals(u32 player) {
    if (player > 1) return 0;
    // The records are unsigned, so totals above the signed maximum are held at it instead of
    // turning negative.
    const auto to_s32 = [](u32 v) { return v > 0x7FFFFFFFu ? 0x7FFFFFFF : s32(v); };
    g_stage_typing_time[player] = to_s32(g_players[player].typing_time);
    g_stage_typed_count[player] = to_s32(g_players[player].typed_count);
    return grade_speed_value(player);
}

s32 grade_speed_value(u32 player) {
    if (player > 1 || g_stage_typing_time[player] <= 0 || g_stage_typed_count[player] <= 0) return 0;
    // A time of 36000 with a count of 500 gives 500 / 1 / 4.7, returned as 106. A time or count of
    // zero has already returned 0, so the division is defined.
    const f32 minutes = f32(g_stage_typing_time[player]) / 36000.0f;
    const f64 v = f64(g_stage_typed_count[player]) / f64(minutes) / 4.7;
    return v >= 2147483647.0 ? 0x7FFFFFFF : s32(v);
}

s32 grade_speed_rank(u32 player) {
    // Loading the totals replaces the current stage's figures, so asking for the rank has that
    // side effect. The bounds are inclusive: 500 gives rank 1 and 499 rank 2.
    const s32 v = grade_speed_load_totals(player);
    return v >= 800 ? 0 : v >= 500 ? 1 : v >= 350 ? 2 : v >= 280 ? 3 : 4;
}

void grade_level_points(s32 grade) {
    if (grade < 0 || grade > 5) return;
    const u32 points = u32(g_level_points) + level_points_by_grade[grade];
    if (points >= 100) {
        ++g_typing_level;
        // Points beyond 100 are not carried over: 90 + 40 raises the level by one and leaves 0.
        g_level_points = 0;
    } else {
        g_level_points = u8(points);
    }
}

void hud_banner_reset() {
    // Both numbers are reset together, because a banner shows only when its ticket equals the
    // number being served.
    g_banner_next_ticket = 0;
    g_banner_serving = 0;
}

void hud_banner_queue(const actor* object) {
    if (!object || g_scene == scene_demo_play) return;
    banner_queue(s32(object->banner_kind), object->flags & (actor_hit_player0 | actor_hit_player1), 0);
}

void hud_banner_queue_high(const actor* object) {
    // The offset of -160 lifts the picture from 400 to 240. This form passes no player labels and,
    // unlike the other two, also queues in demo play.
    if (object) banner_queue(s32(object->banner_kind), 0, -160);
}

void hud_banner_queue_player(u32 player) {
    if (g_scene == scene_demo_play || player > 1) return;
    // The label bits match those tested in banner_draw: 0x2 draws the left label for player 0 and
    // 0x4 the right one for player 1.
    banner_queue(1, player == 0 ? 0x2 : 0x4, 0);
}

void typing_level_override_tick() {
    if (g_level_override_count == 0) return;
    // The level changes on the call that brings the count to 0, so a count of 3 takes effect on
    // the third call. The check for 0 above keeps the unsigned count from wrapping round.
    if (--g_level_override_count != 0) return;
    g_typing_level = s16(g_level_override_level > 15 ? 15 : g_level_override_level);
    g_stage_mode_flags &= 0xE6u;   // clears 0x01, 0x08, 0x10 and every bit above 0x80
}
