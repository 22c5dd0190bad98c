/*
 * Draws the parts of a model for a draw record, hands the record's lights to the draw library and
 * recomputes environment-map coordinates. draw_parts picks the parts that belong to the pass and
 * sets their material, ambient light, texture and pass state; draw_blocks then gathers their
 * blocks into a shared scratch buffer and submits them. The result tells the caller whether parts
 * were left over. render_update_envmap writes into the model data itself, so it has to run before
 * the draw that should show the new coordinates.
 */
#include "model_draw.h"

#include <cstring>

#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_data.h"
#include "render_calls.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "texture_table.h"

namespace {

// The unlit path's vertex (draw-library kind 2).
struct coloured_vertex {
    f32 x, y, z;
    u32 unused;
    u32 colour, second;
    f32 u, v;
};
static_assert(sizeof(coloured_vertex) == 32);

// Scratch space refilled from index 0 by each block, so its contents last only until the next one;
// draw_blocks tests the vertex count against the capacity before filling it.
model_vertex gather_buffer[model_gather_capacity];
coloured_vertex unlit_buffer[model_gather_capacity];

// The two masks share no bit: the bits dropped by the first are exactly where the second may
// write, so the OR replaces those fields instead of mixing with the part's old values.
constexpr u32 alpha_pass_keep = 0x03E7FF7Fu;   // fog and addressing kept
constexpr u32 alpha_pass_set = 0x94100080u;    // source alpha over inverse source alpha, class 2

u32 channel(f32 v) {
    const f32 scaled = v * 255.0f;
    // Written as a negated test so that a NaN gives 0 too. Both ends are clamped before the cast,
    // which is undefined for values outside u32. Fractions are cut: 0.5 gives 127.5, stored as
    // 127.
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255u : static_cast<u32>(scaled);
}

// Alpha 0.5 with full white gives 0x7FFFFFFF.
u32 argb(f32 a, f32 r, f32 g, f32 b) { return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b); }

// The texture of a part: only a resolved reference names an entry; a record index that was
// never resolved (its model's textures not made) draws untextured.
WqBmrChip* part_texture(u32 reference) {
    // The none value has bit 30 set as well, so it needs its own test before the resolved bit is
    // trusted. For 0x40000005 the mask below leaves entry 5.
    if (reference == model_texture_none || (reference & model_texture_resolved) == 0) return nullptr;
    return tex_get_handle(reference & ~(model_texture_resolved | 0x80000000u));
}

// The blocks of one part: gathered and drawn, or skipped for a model without geometry.
void draw_blocks(u8* model, const model_part_header& part, u32 material) {
    const render_calls& api = render_api();
    const u32 flags = model_flags(model);
    const u32 size = model_size(model);
    const u8* part_bytes = reinterpret_cast<const u8*>(&part);
    u64 at = u64(part_bytes - model) + sizeof part;
    const u64 end = at + (part.size & ~3u);
    while (at + sizeof(model_block_header) <= end) {
        model_block_header block;
        std::memcpy(&block, model + at, sizeof block);
        // Set for each block, since blocks of one part can differ in their cull bits; an override
        // other than -1 replaces the block's own value.
        const s32 cull_override = g_render.override_value[render_override_slot_cull];
        render_set_state(render_key_cull, cull_override != -1 ? u32(cull_override) : model_block_cull_value(block.flags));
        const s64 n = model_block_vertex_count(block.flags, block.count);
        if (n < 0) return;
        at += sizeof block;
        const bool packed = (block.flags & model_block_packed) != 0;
        // Nothing is submitted, but the position still has to pass the block's vertices to reach
        // the next block header.
        if (flags & model_flag_no_geometry) {
            at += u64(n) * (packed ? sizeof(model_vertex_reference) : model_fat_vertex_size);
            continue;
        }
        if (n > model_gather_capacity) return;   // refused by the validator already
        const u32 count = static_cast<u32>(n);
        if (packed) {
            // Gets the whole model rather than the part's range, since a reference may reach a
            // vertex of an earlier part. The result is the offset where the next block starts; a
            // negative one ends this part's drawing.
            const s64 next = render_gather_vertices(gather_buffer, model_gather_capacity, model, size, u32(at), count);
            if (next < 0) return;
            at = u64(next);
        } else {
            if (at + u64(count) * sizeof(model_vertex) > end) return;
            std::memcpy(gather_buffer, model + at, count * sizeof(model_vertex));
            at += u64(count) * sizeof(model_vertex);
        }
        if (count == 0) continue;
        const u32 type = (block.flags & model_block_strip) ? 5 : 4;
        // The unlit vertex has no normal: the part's material colour and second colour are written
        // into each vertex instead.
        if (g_render.lights_off) {
            for (u32 i = 0; i < count; ++i) {
                const model_vertex& v = gather_buffer[i];
                unlit_buffer[i] = { v.x, v.y, v.z, 0, material, part.second_colour, v.u, v.v };
            }
            api.draw_primitive(type, 2, unlit_buffer, count, 0);
        } else {
            api.draw_primitive(type, 1, gather_buffer, count, 0);
        }
    }
}

u32 draw_parts(const model_draw_record& record, u32 pass, bool alpha_twin) {
    u8* model = record.model;
    if (!model) return 0;
    const render_calls& api = render_api();
    u32 left = 0;
    for (model_part_header* part = model_first_part(model); part; part = model_next_part(part)) {
        // In immediate mode the pass is not consulted, so parts of all draw classes go out in one
        // call.
        if (!g_render.immediate) {
            const u32 draw_class = (part->pass[2] >> pass_word2_class_shift) & 3;
            // Class 1 belongs to pass 0 and the other classes to pass 1. The alpha twin ignores
            // the class: pass 0 draws nothing and reports the parts as left, pass 1 takes them
            // all.
            const bool other_pass = alpha_twin ? pass == 0 : (draw_class == 1) != (pass == 0);
            if (other_pass) {
                left = 1;
                continue;
            }
        }
        // Skipped without setting left, unlike a part outside the view, so a hidden part alone
        // does not send the record on to the queue.
        if (part->sphere[3] < 0.0f) continue;   // a hidden part (the title figure's parts before they appear)
        if (!api.is_sphere_visible(part->sphere)) {
            left = 1;
            continue;
        }
        // The record's alpha scales the part's own: 0.5 times 0.5 gives 0.25, which argb stores as
        // 63.
        const f32 alpha = alpha_twin ? part->colour[0] * record.alpha : part->colour[0];
        const u32 material = argb(alpha, part->colour[1], part->colour[2], part->colour[3]);
        render_set_material(material);
        api.set_ambient_light(part->colour[1] * g_lights.ambient[0], part->colour[2] * g_lights.ambient[1],
                              part->colour[3] * g_lights.ambient[2]);
        api.set_cap_state(3, 0);
        WqBmrChip* texture = part_texture(part->texture);
        api.assign_chip_to_stage(0, texture);
        pass_state words;
        // Works on a copy, so the twin's change to word 2 does not reach the model data, which
        // later draws read again.
        std::memcpy(words.word, part->pass, sizeof words.word);
        if (alpha_twin) words.word[2] = (words.word[2] & alpha_pass_keep) | alpha_pass_set;
        render_apply_pass_state(words);
        render_apply_tint_factor(record.tint[0], record.tint[1], record.tint[2], texture ? 1 : 0);
        draw_blocks(model, *part, material);
    }
    return left;
}

void hand_over_pair(const model_draw_record& record, u32 first_on, u32 first_off) {
    // Off before on: the draw library lights at most three at once.
    for (u32 i = first_off; i < first_off + 2; ++i) light_hand_over(g_lights.handle[i], record.lights[i], 0);
    // Kept apart from the loop below: with only slot 0 of the pair on, slot 1 must be off before
    // slot 0 is switched on.
    for (u32 i = first_on; i < first_on + 2; ++i)
        if (!record.light_on[i]) light_hand_over(g_lights.handle[i], record.lights[i], 0);
    for (u32 i = first_on; i < first_on + 2; ++i)
        if (record.light_on[i]) light_hand_over(g_lights.handle[i], record.lights[i], 1);
}

} // namespace

u32 render_draw_model_parts(const model_draw_record& record, u32 pass) { return draw_parts(record, pass, false); }
u32 render_draw_model_parts_alpha(const model_draw_record& record, u32 pass) { return draw_parts(record, pass, true); }

void render_lights_from_record(const model_draw_record& record) { hand_over_pair(record, 0, 2); }
void render_lights_from_record_alt(const model_draw_record& record) { hand_over_pair(record, 2, 0); }

void render_lights_off() {
    // There is no record here, so the light values handed over come from g_lights.slot.
    for (u32 i = 0; i < light_slot_count; ++i) light_hand_over(g_lights.handle[i], g_lights.slot[i], 0);
}

void render_lights_for_record(const model_draw_record& record) {
    // The switch is tested before the kind bit and so overrides it; the same switch makes
    // draw_blocks send unlit vertices.
    if (g_render.lights_off)
        render_lights_off();
    else if (record.head.kind & render_kind_lights_23)
        render_lights_from_record_alt(record);
    else
        render_lights_from_record(record);
}

void render_update_envmap(u8* model) {
    // On a frame that is not drawn the vertices keep their earlier u and v.
    if (!frame_is_drawn() || !model) return;
    const u32 flags = model_flags(model);
    if (flags & model_flag_no_geometry) return;
    // Read once for the whole model, so the model's matrix must already be on top of the stack.
    const f32* m = matrix_top();
    for (model_part_header* part = model_first_part(model); part; part = model_next_part(part)) {
        u64 at = u64(reinterpret_cast<u8*>(part) - model) + sizeof *part;
        const u64 end = at + (part->size & ~3u);
        while (at + sizeof(model_block_header) <= end) {
            model_block_header block;
            std::memcpy(&block, model + at, sizeof block);
            const s64 n = model_block_vertex_count(block.flags, block.count);
            if (n < 0) break;
            at += sizeof block;
            const bool packed = (block.flags & model_block_packed) != 0;
            const bool mapped = (block.flags & model_block_envmap) != 0;
            // Blocks without the envmap bit are stepped through as well, because the length of a
            // packed stream is known only by reading its markers. A reference has no u, v of its
            // own to update, but counts towards n.
            for (s64 i = 0; i < n && at < end; ++i) {
                u32 first;
                std::memcpy(&first, model + at, sizeof first);
                if (packed && (first & 1) == 0) {
                    at += sizeof(model_vertex_reference);
                    continue;
                }
                if (mapped) {
                    auto* v = reinterpret_cast<model_vertex*>(model + at);
                    // Turns the normal by the matrix and maps its x and y from -1..1 to 0..1, with
                    // x reversed. Under an identity matrix, normal (1, 0, 0) gives u 0, v 0.5 and
                    // (0, 1, 0) gives u 0.5, v 1. Only u and v are written, so the marker bit in x
                    // survives.
                    v->u = (1.0f - (v->nx * m[0] + v->ny * m[4] + v->nz * m[8])) * 0.5f;
                    v->v = (v->nx * m[1] + v->ny * m[5] + v->nz * m[9] + 1.0f) * 0.5f;
                }
                at += sizeof(model_vertex);
            }
        }
    }
}
