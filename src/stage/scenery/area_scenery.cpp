/*
 * Draws the current area's scenery and requests or releases the models that differ between two
 * areas. A row lists piece indices, a piece gives a model and a kind, and both are looked up in
 * the one selected set of tables. Preload requests what the next area adds while the old one is
 * still drawn; the switch then changes the area number and releases what only the old area used.
 * Since the switch loads nothing, the preload has to come first.
 */
#include "area_scenery.h"

#include "collision_manager.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "point_lights.h"
#include "render_states.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"

s16 g_area_scenery = 0;
s16 g_area_scenery_prev = 0;

namespace {

constexpr u32 stage_flag_scenery_hidden = 0x20;
constexpr f32 scenery_sort_bias = -100000.0f;
constexpr u32 layer_normal = 8;
constexpr u32 raised_stage = 13;

// Never null: until a set is selected it is the empty one, in which no area has a row.
const scenery_tables* selected = &scenery_none;

// The piece indices of a row, each checked against the piece table; -1 (or any index the
// table does not have) ends the row.
template <class F>
void each_piece(const scenery_row* row, F f) {
    if (!row) return;
    const scenery_tables& t = *selected;
    for (u32 i = 0; i < scenery_row_width; ++i) {
        const s16 p = row->piece[i];
        if (p < 0) return;
        if (u32(p) >= t.piece_count) {
            wqTrace("scenery: piece %d outside the table of %u\n", p, t.piece_count);
            return;
        }
        f(i, u32(p), t.pieces[p]);
    }
}

// The walk cannot be stopped from the callback, so the result is accumulated. A null row holds no
// piece.
bool row_has(const scenery_row* row, u32 piece) {
    bool found = false;
    each_piece(row, [&](u32, u32 p, const scenery_piece&) { found = found || p == piece; });
    return found;
}

// Handles the pieces that row `wanted` has and row `other` lacks. On stage 0, going from area 1 to
// area 2 loads nothing, as area 1 already lists all of area 2's pieces, and then releases pieces 0
// and 7.
void request_difference(s32 wanted, s32 other, bool load) {
    const scenery_row* a = area_scenery_row(wanted);
    const scenery_row* b = area_scenery_row(other);
    each_piece(a, [&](u32, u32 p, const scenery_piece& piece) {
        if (row_has(b, p) || piece.model <= 0) return;
        const u32 model = u32(piece.model);
        const u32 group = model_group_of(model);
        if (group < scenery_group_alone_from) {
            if (load) res_request_model_group(group);
            else res_request_model_group_unload(group);
        } else {
            if (load) res_request_model(model);
            else res_request_model_unload(model);
        }
    });
}

// The low 16 bits of the script's operand, as the signed area number.
s16 area_of_operand(s32 operand) { return s16(u16(u32(operand) & 0xFFFF)); }

// `index` is the piece's index in the piece table.
void draw_piece(u32 index, const scenery_piece& piece) {
    const s16 model = piece.model;
    matrix_push(nullptr);
    bool drawable = model > 0;
    const bool top_layer = model == scenery_model_top_layer;
    if (top_layer) render_set_model_layer(15);
    // Comes ahead of the visibility test, so the two extras are drawn even when the piece itself
    // is out of view.
    if (model == scenery_model_with_extras && (g_area_scenery == 2 || g_area_scenery == 3)) {
        matrix_push(nullptr);
        model_draw(u32(scenery_model_extra_a));
        model_draw(u32(scenery_model_extra_b));
        matrix_pop(1);
    }
    // The push at the top and the pop at the end confine this move to the one piece.
    if (model == scenery_model_raised && g_stage == raised_stage) matrix_translate(0.0f, 9.0f, 0.0f);
    if (model == scenery_model_hidden && index == 22 && g_area_scenery == 8) drawable = false;
    if (drawable) {
        f32 bounds[4];
        model_get_bounds(u32(model), bounds);
        // The bounds are a sphere, centre then radius; a model with a radius of zero or less is
        // not drawn.
        drawable = bounds[3] > 0.0f && camera_is_sphere_visible(bounds[0], bounds[1], bounds[2], bounds[3]);
    }
    switch (piece.kind) {
    case scenery_kind_point_lit:
        if (drawable) {
            if (g_point_lights_on) model_draw_alt_lights(u32(model));
            else model_draw(u32(model));
        }
        break;
    case scenery_kind_layer_7:
        render_set_model_layer(7);
        if (drawable) model_draw(u32(model));
        render_set_model_layer(layer_normal);
        break;
    default:
        if (drawable) model_draw(u32(model));
        break;
    }
    if (top_layer) render_set_model_layer(layer_normal);
    matrix_pop(1);
}

} // namespace

void stage_area_tables_select() {
    // The title scene wins over whatever stage number is set. The range check keeps the index
    // inside the 17 entries.
    if (g_scene == scene_title) selected = &scenery_title_tables;
    else if (g_stage < scenery_stage_count) selected = &scenery_stage_tables[g_stage];
    else selected = &scenery_none;
}

const scenery_tables& area_scenery_tables() { return *selected; }

void area_scenery_set_tables_for_test(const scenery_tables* tables) {
    if (tables) selected = tables;
    else stage_area_tables_select();
}

const scenery_row* area_scenery_row(s32 area) {
    if (area < 0 || u32(area) >= selected->row_count) return nullptr;
    return &selected->rows[area];
}

void area_models_request(s32 wanted, s32 other) { request_difference(wanted, other, true); }
void area_models_release(s32 old, s32 kept) { request_difference(old, kept, false); }

void area_scenery_preload(s32 operand) {
    // 0x10002 gives area 2; 0xFFFF gives -1, which has no row and so requests nothing.
    const s16 n = area_of_operand(operand);
    if (area_scenery_row(n) == nullptr) wqTrace("scenery: area %d has no row on stage %u\n", n, g_stage);
    // If the area is already current, the comparison is with the previous one, which requests the
    // same pieces as a preload made before that switch.
    if (n != g_area_scenery) area_models_request(n, g_area_scenery);
    else area_models_request(g_area_scenery, g_area_scenery_prev);
}

void area_scenery_switch(s32 operand) {
    const s16 n = area_of_operand(operand);
    // The trace does not stop the switch: an area without a row becomes current, draws nothing,
    // and has the old area's models released.
    if (area_scenery_row(n) == nullptr) wqTrace("scenery: area %d has no row on stage %u\n", n, g_stage);
    g_area_scenery_prev = g_area_scenery;
    g_area_scenery = n;
    area_models_release(g_area_scenery_prev, n);
}

void stage_area_run(task_header*) {
    if (g_stage_flags & stage_flag_scenery_hidden) return;
    render_set_sort_bias(scenery_sort_bias);
    each_piece(area_scenery_row(g_area_scenery), [](u32, u32 p, const scenery_piece& piece) { draw_piece(p, piece); });
    // The bias is renderer state that outlasts this task, so it is reset for whatever is drawn
    // next.
    render_set_sort_bias(0.0f);
}

void stage_area_task_start() {
    task_create(stage_area_run, sizeof(task_header));
    // No model is requested here; on stage 0, area 0 is empty, so nothing shows until a switch.
    g_area_scenery = 0;
    g_area_scenery_prev = 0;
    stage_area_tables_select();
}
