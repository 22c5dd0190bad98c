/*
 * Draws the sky row that g_sky_kind picks, once a frame. Most kinds are domes set at the eye and
 * turned by an angle kept in the task's work; three are backdrops fixed in camera space, whose
 * motion comes from rewriting the texture coordinates in the loaded model itself. A row's second
 * model follows at the eye. The kind is then stored as the previous one, which is how the next
 * frame notices a change and takes the new row's start angle.
 */
#include "stage_sky.h"

#include <cstring>

#include "camera_slots.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_data.h"
#include "render_states.h"
#include "scene_lights.h"
#include "stage_services.h"
#include "task_tree.h"

const sky_row sky_table[sky_kind_count] = {
    { 6261, 8735, 0.0f, 12, 0 },      { 6261, 8735, -200.0f, 4, 0 },   { 6262, 8736, -300.0f, 2, 0 },
    { 6260, 8736, -300.0f, 0, 0 },    { 6261, 8735, 0.0f, 4, 0 },      { 6261, 8735, 0.0f, 4, 0 },
    { 6262, 8736, 0.0f, 2, 0 },       { 6520, 0, -450.0f, 1, 0 },      { 6525, 0, -1050.0f, 1, 0 },
    { 6522, 6531, -2400.0f, 6, 0 },   { 6523, 6531, -3000.0f, 0, 0 },  { 6524, 6531, -3000.0f, 0, 0 },
};

u32 g_sky_kind = 0;
u32 g_sky_mode = 0;
u32 g_sky_kind_prev = 0;
u32 g_sky_light_on = 0;
f32 g_sky_light_colour[3] = {};
f32 g_sky_light_alpha = 0.0f;

namespace {

constexpr f32 scroll_step = 0.005f;
constexpr f32 scroll_bottom = -2.995f;
// The raise is a whole number, so a texture that repeats shows no jump. A v starting at 0 reaches
// -2.995 after 599 steps; the next step gives -2.995 + 3.0 - 0.005 = 0, a loop of 600 steps.
constexpr f32 scroll_raise = 3.0f;
constexpr f32 dome_scale = 1.2f;

enum : u32 {
    kind_culled_dome = 3,
    kind_flipped_dome = 5,
    kind_lit_low = 8,
    kind_high = 10,
    kind_low = 11,
};

const camera_slot& displayed_camera() {
    return g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0];
}

u32 model_of(s16 id) { return id > 0 ? u32(id) : 0; }

// The v of every whole vertex of the blocks in [at, end).
bool scroll_blocks(u8* model, u64 at, u64 end, bool raise) {
    bool bottom = false;
    const auto step = [&](u64 vertex) {
        f32 v;
        std::memcpy(&v, model + vertex + offsetof(model_vertex, v), sizeof v);
        if (raise) v += scroll_raise;
        v -= scroll_step;
        // One vertex at the bottom is enough: the raise is then applied to the whole model on the
        // next call, so the vertices keep their distances from each other.
        if (v <= scroll_bottom) bottom = true;
        std::memcpy(model + vertex + offsetof(model_vertex, v), &v, sizeof v);
    };
    while (at + sizeof(model_block_header) <= end) {
        model_block_header block;
        std::memcpy(&block, model + at, sizeof block);
        const s64 n = model_block_vertex_count(block.flags, block.count);
        // Without a vertex count the start of the next block can't be found, so the walk of this
        // part ends.
        if (n < 0) break;
        at += sizeof block;
        const bool packed = (block.flags & model_block_packed) != 0;
        for (s64 i = 0; i < n; ++i) {
            u32 first = 0;
            if (at + sizeof first > end) return bottom;
            std::memcpy(&first, model + at, sizeof first);
            // In a packed block a first word with bit 0 clear marks a reference, which has a size
            // of its own and no v to move. Stepping over it by the size of a whole vertex would
            // misread what follows.
            if (packed && (first & 1) == 0) {
                at += sizeof(model_vertex_reference);
                continue;
            }
            if (at + sizeof(model_vertex) > end) return bottom;
            step(at);
            at += sizeof(model_vertex);
        }
    }
    return bottom;
}

// Translates the top (the view) to the eye raised by the row's height.
void translate_to_eye(const sky_row& row) {
    const f32* eye = displayed_camera().pose.eye;
    matrix_translate(eye[0], eye[1] + row.height, eye[2]);
}

void draw_dome(u32 kind, const sky_row& row, s32 angle) {
    matrix_push(nullptr);
    translate_to_eye(row);
    // The half turn about z points the dome's own y axis down, so the angle is negated to keep it
    // turning the same way round in the world as the other domes.
    if (kind == kind_flipped_dome) {
        matrix_rotate_z(32768);
        matrix_rotate_y(-angle);
    } else {
        matrix_rotate_y(angle);
    }
    matrix_scale(dome_scale, dome_scale, dome_scale);
    if (kind == kind_culled_dome) render_override_cull(1);
    model_draw(model_of(row.model));
    if (kind == kind_culled_dome) render_override_cull(-1);
    matrix_pop(1);
}

void scroll_view_fixed(sky_work& w, u32 model) {
    if (g_sky_mode == sky_mode_still) return;
    u8* data = model_get_handle(model);
    if (!data) return;
    // The flag returned now is used on the next frame, so the raise comes one step after the
    // bottom is reached.
    w.raise_pending = sky_scroll_texture(data, model_get_size(model), w.raise_pending);
}

void draw_view_fixed(u32 kind, const sky_row& row) {
    matrix_push(nullptr);
    matrix_identity();
    if (kind == kind_high) {
        matrix_translate(0.0f, 3000.0f, -50.0f);
        matrix_rotate_x(56064);
    } else {
        matrix_translate(0.0f, -500.0f, -50.0f);
        matrix_rotate_x(56832);
        // Takes the camera's yaw back out, so that the backdrop does not swing round with the
        // view; the high kind goes without this.
        matrix_rotate_y(-displayed_camera().pose.angle[1]);
    }
    const bool lit = kind == kind_lit_low && g_sky_light_on == 1;
    if (lit) {
        light_apply_custom(g_sky_light_alpha, g_light_state.x_angle, g_light_state.y_angle, g_sky_light_colour[0],
                           g_sky_light_colour[1], g_sky_light_colour[2]);
    }
    model_draw(model_of(row.model));
    // Gives the scene its light back before anything else is drawn.
    if (lit) light_apply_scene_light0();
    matrix_pop(1);
}

} // namespace

u32 sky_scroll_texture(u8* model, u32 size, u32 raise) {
    if (!model || size < model_parts_offset + 4) return 0;
    bool bottom = false;
    u64 at = model_parts_offset;
    while (at + sizeof(model_part_header) <= size) {
        model_part_header part;
        std::memcpy(&part, model + at, sizeof part);
        // The list of parts ends at the first header without the marker. A part whose size runs
        // past the data also ends the walk, before its vertices are touched.
        if ((part.pass[0] & model_part_marker) == 0) break;
        const u64 begin = at + sizeof part;
        const u64 end = begin + (part.size & ~3u);
        if (end > size) break;
        if (scroll_blocks(model, begin, end, raise != 0)) bottom = true;
        at = end;
    }
    return bottom ? 1 : 0;
}

void stage_sky_run(task_header* task) {
    sky_work& w = *task_work<sky_work>(task);
    const u32 kind = g_sky_kind;
    // Done before the mode is looked at, so a kind changed while the sky is off still begins at
    // its start angle.
    if (kind != g_sky_kind_prev && kind < sky_kind_count) w.angle = sky_table[kind].start_angle;
    // A kind the table does not have (damaged script data) draws nothing.
    if (g_sky_mode == sky_mode_off || kind >= sky_kind_count) {
        g_sky_kind_prev = kind;
        return;
    }
    const sky_row& row = sky_table[kind];
    switch (kind) {
    case kind_high:
    case kind_low:
    case kind_lit_low:
        scroll_view_fixed(w, model_of(row.model));
        draw_view_fixed(kind, row);
        break;
    default:
        // Added as unsigned because signed overflow is undefined; the wrap at 2^32 is a whole
        // number of 65536 turns and leaves the direction unchanged.
        if (g_sky_mode != sky_mode_still) w.angle = s32(u32(w.angle) + u32(row.turn_step));
        draw_dome(kind, row, w.angle);
        break;
    }
    if (row.second_model != 0) {
        matrix_push(nullptr);
        translate_to_eye(row);
        model_draw(model_of(row.second_model));
        matrix_pop(1);
    }
    g_sky_kind_prev = kind;
}

void stage_sky_task_start() {
    task_header* task = task_create(stage_sky_run, task_size_with<sky_work>());
    if (task) *task_work<sky_work>(task) = sky_work{};
    g_sky_kind = 0;
    g_sky_mode = sky_mode_turning;
    g_sky_kind_prev = 0;
}
