#include "frame_present.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework_services.h"
#include "light_faders.h"
#include "picture_groups.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_replay.h"
#include "render_states.h"
#include "scene_lights.h"
#include "task_tree.h"
#include "texture_table.h"

u32 g_frame_due = 0;
u32 g_frame_last_vblank = 0;
u32 g_frame_drawn = 1;
u32 g_skip_flip = 0;

// A 90-degree field of view until the first 3D frame sets the game's own.
f32 g_focal_scale = 240.0f;

namespace {

// A frame this many vblanks late, or less, is followed by an undrawn frame; later ones reset
// the pace.
constexpr s32 frame_late_limit = 10;

constexpr f32 frame_near_z = 0.45f;
constexpr f32 frame_far_z = 8000.0f;
constexpr f32 frame_field_of_view = 0.9272934f;
constexpr f64 frame_half_view_angle = 0.3586639;   // half the vertical view of the 640 x 480 screen
constexpr u32 frame_matrix_depth = 32;
constexpr u32 debug_cell_width = 8;
constexpr u32 debug_cell_height = 16;
constexpr u32 debug_text_size = 256;               // the console draws nothing longer

u32 no_vblank_count() { return 0; }
u32 no_flip() { return 0; }
s32 no_begin_scene() { return 0; }
void no_clear_screen() {}
s32 no_end_scene() { return 0; }
void no_set_projection(f32, f32, f32) {}
void no_debug_text(s32, s32, const char*) {}
const frame_device no_device = { no_vblank_count, no_flip, no_begin_scene, no_clear_screen,
                                 no_end_scene, no_set_projection, no_debug_text };

const frame_device* device = &no_device;
frame_hook_fn post_present_hooks[frame_post_present_hook_count] = {};
u32 debug_x = 0;
u32 debug_y = 0;

// The translucent queue's block: the pointer array, then the record pool.
alignas(16) u8 translucent_queue_block[render_queue_block_size];

} // namespace

const frame_device* frame_set_device(const frame_device* next) {
    const frame_device* previous = device == &no_device ? nullptr : device;
    device = next ? next : &no_device;
    return previous;
}

void frame_pacing_start() {
    render_init(render_queue_capacity, translucent_queue_block);
    g_frame_due = device->vblank_count();
    g_frame_last_vblank = g_frame_due;
    g_frame_drawn = 1;
}

u32 frame_present() {
    u32 result = 1;
    if (g_skip_flip) {
        g_skip_flip = 0;
        result = 0;
    } else if (g_frame_drawn == 1) {
        device->flip();
    }
    if (post_present_hooks[0]) post_present_hooks[0]();
    task_free_ended();
    // The actor whose update ran last may have been freed just now; every update sets its own.
    g_current_actor = nullptr;

    const u32 now = device->vblank_count();
    g_frame_last_vblank = now;
    // In unsigned arithmetic first, so that a count that wraps still gives a small lateness.
    const s32 late = static_cast<s32>(now - (g_frame_due + 1));
    if (late >= 1 && late <= frame_late_limit) {
        g_frame_drawn = 0;
        g_frame_due += 2;
    } else {
        g_frame_due = now;
        g_frame_drawn = 1;
    }
    return result;
}

void frame_skip_flip() { g_skip_flip = 1; }
u32 frame_is_drawn() { return g_frame_drawn; }

u32 frame_set_post_present_hook(u32 slot, frame_hook_fn hook) {
    if (slot < frame_post_present_hook_count) post_present_hooks[slot] = hook;
    return 0;
}

void frame_clear_post_present_hooks() {
    for (frame_hook_fn& hook : post_present_hooks) hook = nullptr;
}

void render_begin_frame() {
    render_top_drop();
    if (!g_frame_drawn) return;
    device->begin_scene();
    device->clear_screen();
    render_frame_reset();
}

void render_end_frame() {
    if (!g_frame_drawn) return;
    // A frame that will not be flipped is half built: its translucent draws are dropped.
    if (g_skip_flip) {
        render_queue_clear();
        render_top_drop();
    } else {
        render_flush_queue();
        render_top_play();
    }
    device->end_scene();
}

void render_end_scene_no_queue() {
    if (!g_frame_drawn) return;
    render_queue_clear();
    render_top_drop();
    device->end_scene();
}

void frame_3d_begin() {
    matrix_init_stack(frame_matrix_depth);
    device->set_projection(frame_near_z, frame_far_z, frame_field_of_view);
    matrix_identity();
    light_set_view();
    light_apply_scene_lights();
    light_apply_fog(&g_light_state);
    g_focal_scale = static_cast<f32>(240.0 / std::tan(frame_half_view_angle));
    sprite_queue_reset();
    render_begin_frame();
}

void frame_3d_end() {
    sprite_queue_draw();
    render_end_frame();
}

void render_release_textures() { tex_release_all(); }

void render_debug_locate(u32 column, u32 row) {
    debug_x = column * debug_cell_width;
    debug_y = row * debug_cell_height;
}

s32 render_debug_print(const char* format, ...) {
    if (!format) return 0;
    char text[debug_text_size];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    device->debug_text(static_cast<s32>(debug_x / debug_cell_width), static_cast<s32>(debug_y / debug_cell_height),
                       text);
    debug_y += debug_cell_height;
    return 0;
}

s64 render_gather_vertices(void* destination, u32 destination_count, const void* data, u32 data_size, u32 position,
                           u32 n) {
    if (position > data_size) return -1;
    if (n == 0) return position;
    if (!destination || !data || n > destination_count) return -1;
    const u8* bytes = static_cast<const u8*>(data);
    u8* out = static_cast<u8*>(destination);
    u64 at = position;
    for (u32 i = 0; i < n; ++i, out += packed_vertex_size) {
        if (at + 4 > data_size) return -1;
        if (bytes[at] & 1) {
            if (at + packed_vertex_size > data_size) return -1;
            std::memcpy(out, bytes + at, packed_vertex_size);
            at += packed_vertex_size;
            continue;
        }
        if (at + packed_reference_size > data_size) return -1;
        s32 offset = 0;
        std::memcpy(&offset, bytes + at + 4, sizeof offset);
        // The reference's target is computed in 64 bits: no offset can wrap it back inside.
        const s64 target = static_cast<s64>(at + packed_reference_size) + offset;
        if (target < 0 || static_cast<u64>(target) + packed_vertex_size > data_size) return -1;
        std::memcpy(out, bytes + target, packed_vertex_size);
        at += packed_reference_size;
    }
    return static_cast<s64>(at);
}
