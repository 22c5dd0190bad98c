// Stand-in for the actors a stage's script would spawn, until the stage scripts and the actor
// classes arrive: one figure walking on the spot in front of the stage camera, carrying a word
// target as the spawn code attaches one, so that the word layer hands it words from the deck
// and the panel queue draws its panel over the figure. Everything past the attachment is the
// word layer's own: locking, the matcher, the grade, the score and the HUD.
//
// It also traces what a test of the whole game needs and a player never sees: the word's
// romaji, where its panel and letters lie on the screen once the panel has settled, each key's
// result and the grade and score of the finished word.
#include "stage_word_figure.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "camera_slots.h"
#include "figure_content.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "motion_tracks.h"
#include "panel_layout.h"
#include "panel_model_content.h"
#include "player_records.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

// The figure's feet in view space, its size, and the aim point its panel follows: above the
// head, far enough out that the panel (which the word layer brings 5 units nearer) stays in
// the upper half of the screen.
constexpr f32 feet_in_view[3] = { 0.0f, -4.5f, -30.0f };
constexpr f32 figure_size = 4.0f;
constexpr f32 aim_above_feet = 8.8f;
// Always active: with no script the stage camera keeps the view kind in which enemies' words
// rest.
constexpr u32 figure_word_class =
    word_class_has_target | word_class_part_marked | word_class_hit_on_word | word_class_always_active;
constexpr s16 figure_hit_points = 3;   // one or two would ask the deck for the short words of weak enemies
constexpr u32 settle_frames = 20;   // frames the panel must hold still before it is traced

struct word_watch {
    bool ready = false;
    u32 word_serial = 0;        // words seen
    bool shown = false;         // a word is on the panel
    bool panel_traced = false;
    bool graded = false;
    f32 last_rect[4] = {};
    u32 still_frames = 0;
    u16 keys = 0;
    u16 correct_keys = 0;
};
word_watch watch;

void view_to_world(const f32 view[3], f32 world[3]) {
    matrix_push(nullptr);
    matrix_set(camera_displayed_world());
    matrix_transform_point(view, world);
    matrix_pop(1);
}

word_target* attach_word_target(actor& a) {
    task_header* child = task_create_child(target_task_run, sizeof(word_target), &a.task);
    if (!child) return nullptr;
    std::memset(reinterpret_cast<u8*>(child) + sizeof(task_header), 0, sizeof(word_target) - sizeof(task_header));
    a.task.owner = actor_tag_word_target;
    a.word_class = figure_word_class;
    return reinterpret_cast<word_target*>(child);
}

// The walk carries its root forward over each loop and back at its end; the stand-in walks on
// the spot, so the root keeps only its height (the hook runs before the root is drawn).
void keep_on_the_spot() {
    if (actor* a = g_current_actor) a->model.root[0] = a->model.root[2] = 0.0f;
}

bool start(actor& a) {
    for (u32 id : figure_model_ids)
        if (!model_get_handle(id)) return false;
    g_current_actor = &a;
    a.model.model_type = s16(model_type_figure);
    a.model.motion_id = s16(motion_id_figure_walk);
    a.angle_y = 0x4000;   // walking to the right across the screen
    view_to_world(feet_in_view, a.pos);
    model_init(a.model, a.pos, a.parts);   // takes the word-target entry
    a.model.model_flags = model_flag_draw_bones;  // on the spot
    a.model.root_hook = keep_on_the_spot;
    a.model.scale = figure_size;
    motion_set(a.model, motion_id_figure_walk);
    a.flags |= actor_alive;
    a.hp = a.hp_initial = figure_hit_points;
    a.focus_index = 255;
    if (!attach_word_target(a)) {
        wqTrace("stage figure: no room for its word target\n");
        return false;
    }
    return true;
}

void draw(actor& a) {
    g_current_actor = &a;
    view_to_world(feet_in_view, a.pos);
    std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
    std::memcpy(a.view_pos, feet_in_view, sizeof a.view_pos);
    // The model places itself at the actor's position, turned and scaled, from the view.
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    model_update_draw(a.model, a.pos, a.parts);
    matrix_pop(1);
    // The model aims the panel at its focus bone, the hips; this one's panel floats over the
    // head instead, so that the figure stays in view under it.
    a.aim_point[0] = feet_in_view[0];
    a.aim_point[1] = feet_in_view[1] + aim_above_feet;
    a.aim_point[2] = feet_in_view[2];
}

// The panel's frame and its romaji row on the screen, as the layout and the frame drawer place
// them: {left, top, right, bottom}, {first letter's centre x, advance, row's centre y, letter
// height} and the panel's point, in pixels of the 640 x 480 screen.
bool panel_on_screen(const word_target& t, f32 rect[4], f32 letters[4], f32 point[2]) {
    hud_placement p = { t.panel_position[0], t.panel_position[1], t.panel_position[2], t.one, t.panel_alpha,
                        t.distance_factor, 1.0f, 1.0f };
    hud_panel_clamp_to_screen(&p, t.panel_width);
    const f32 F = g_focal_scale;
    if (p.z >= 0 || F == 0) return false;
    const f32 w = f32(t.panel_width);
    f32 s = p.scale;
    const f32 wide = 30 + s * (w - 2) * F / -p.z;
    if (wide > 640) s = s * 640 / wide;
    const f32 half = ((w - 2) / 2 + panel_frame_side) * s;
    auto sx = [&](f32 x) { return 320 - F * x / p.z; };
    auto sy = [&](f32 y) { return 240 + F * y / p.z; };
    rect[0] = sx(p.x - half);
    rect[1] = sy(p.y + panel_frame_top * s);
    rect[2] = sx(p.x + half);
    rect[3] = sy(p.y - panel_frame_bottom * s);
    const f32 m = f32(t.prompt.text_length);
    letters[0] = sx(p.x - 0.375f * s * (m - 1));
    letters[1] = sx(p.x + 0.75f * s) - sx(p.x);
    letters[2] = sy(p.y - 1.3f * s);
    letters[3] = sy(0) - sy(7 * panel_letter_cell * s);
    point[0] = sx(p.x);
    point[1] = sy(p.y);
    return true;
}

const grade_result_task* graded_child(word_target& t) {
    for (task_header* c = t.task.first_child; c; c = c->next) {
        const grade_result_task* g = reinterpret_cast<const grade_result_task*>(c);
        if (c->serial != 0 && g->target == &t && g->speed != 0) return g;
    }
    return nullptr;
}

void trace_word(word_target& t) {
    const player_record& r = g_players[0];
    const bool has_word = t.prompt.text_length != 0;
    if (has_word && !watch.shown) {
        ++watch.word_serial;
        watch.shown = true;
        watch.panel_traced = watch.graded = false;
        watch.still_frames = 0;
        char romaji[typing_text_capacity + 1] = {};
        std::memcpy(romaji, t.prompt.text, t.prompt.text_length < typing_text_capacity ? t.prompt.text_length : typing_text_capacity);
        wqTrace("stage word %u: %s\n", watch.word_serial, romaji);
    } else if (!has_word) {
        watch.shown = false;
    }

    f32 rect[4], letters[4], point[2];
    if (watch.shown && !watch.panel_traced && !(t.flags & target_flag_finished) &&
        panel_on_screen(t, rect, letters, point)) {
        f32 moved = 0;
        for (u32 i = 0; i < 4; ++i) moved = std::fmax(moved, std::fabs(rect[i] - watch.last_rect[i]));
        std::memcpy(watch.last_rect, rect, sizeof rect);
        watch.still_frames = moved < 0.25f ? watch.still_frames + 1 : 0;
        if (watch.still_frames >= settle_frames) {
            watch.panel_traced = true;
            wqTrace("stage word %u panel: %d %d %d %d letters: %.1f %.1f %.1f %.1f point: %.1f %.1f\n", watch.word_serial,
                    int(rect[0]), int(rect[1]), int(rect[2]), int(rect[3]), letters[0], letters[1], letters[2], letters[3],
                    point[0], point[1]);
        }
    }

    if (r.keys != watch.keys || r.correct_keys != watch.correct_keys) {
        const u32 misses = u32(r.keys - r.correct_keys);
        if (r.correct_keys != watch.correct_keys) {
            typing_prompt_build(&t.prompt, &g_typing_contexts[0]);
            wqTrace("stage key typed: %u of %u, %u keys\n", t.prompt.typed_length, t.prompt.text_length, r.keys);
        }
        if (u32(watch.keys - watch.correct_keys) != misses) wqTrace("stage key miss: %u misses, %u keys\n", misses, r.keys);
        watch.keys = r.keys;
        watch.correct_keys = r.correct_keys;
    }

    if (!watch.graded && (t.flags & target_flag_finished)) {
        if (const grade_result_task* g = graded_child(t)) {
            watch.graded = true;
            wqTrace("stage word %u graded: grade %d speed %d score %u\n", watch.word_serial, g->grade, g->speed, r.score);
        }
    }
}

void figure_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    if (!watch.ready) {
        watch.ready = start(a);
        if (!watch.ready) return;
    }
    draw(a);
    // The walk's next frame: the motion only moves on when its owner counts the frames (the
    // walk loops; draw() puts the feet back each frame, so it walks on the spot).
    ++a.model.frame_counter;
    if (word_target* t = target_of_actor(&a)) trace_word(*t);
}

} // namespace

void stage_word_figure_start() {
    watch = word_watch{};
    watch.keys = g_players[0].keys;
    watch.correct_keys = g_players[0].correct_keys;
    res_request_model_group(figure_group);
    res_request_motion_set(motion_set_figure);
    task_header* task = task_create(figure_update, sizeof(actor));
    if (!task) return;
    std::memset(reinterpret_cast<u8*>(task) + sizeof(task_header), 0, sizeof(actor) - sizeof(task_header));
    reinterpret_cast<actor*>(task)->target_index = -1;
}
