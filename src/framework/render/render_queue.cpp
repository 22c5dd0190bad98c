/*
 * Draws models and sprites at once or keeps them as records to be drawn later, back to front. The
 * render_draw_model functions build a record from the current state and submit it; submitting
 * draws it, queues a copy, or does both for a model. render_queue_setup divides the caller's block
 * into an array of pointers and a pool of records. render_flush_queue sorts the pointers, replays
 * the records not dropped under the state they were queued with and empties the list, but only
 * render_queue_rewind gives the pool space back.
 */
#include "render_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_draw.h"
#include "render_calls.h"
#include "texture_table.h"
#include "wq_math.h"

namespace {

// The block belongs to the caller and must outlive its use here. entries points at heads inside
// the pool, and refused is cleared by render_queue_setup alone.
struct translucent_queue {
    render_queue_head** entries = nullptr;
    u32 capacity = 0;
    u32 count = 0;
    u8* pool = nullptr;
    u8* pool_end = nullptr;
    u8* pool_next = nullptr;
    u32 refused = 0;
};
translucent_queue queue;

constexpr u64 model_record_room = render_round16(sizeof(model_draw_record));
constexpr u64 sprite_record_room = render_round16(sizeof(sprite_draw_record));

u8* align16(u8* p) {
    const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<u8*>((v + 15) & ~std::uintptr_t(15));
}

// Room for one record of `bytes` (rounded up to 16 inside the pool), or null: the draw is
// refused and counted.
u8* queue_take(u64 room) {
    // Entries and pool space run out separately: records from before the last flush still take up
    // pool until render_queue_rewind. After a non-null result the caller must fill the entry and
    // raise count itself.
    if (!queue.entries || queue.count >= queue.capacity || u64(queue.pool_end - queue.pool_next) < room) {
        ++queue.refused;
        return nullptr;
    }
    u8* at = queue.pool_next;
    queue.pool_next += room;
    return at;
}

// Taken at queue time, because the overrides and the pass may have changed by the time the queue
// is flushed.
void queue_stamp(render_queue_head& head, u32 layer) {
    head.kind |= layer & render_kind_layer_mask;
    head.overrides = render_override_take_snapshot();
    head.pass = g_render.pass;
    if (g_render.override_count != 0) head.kind |= render_kind_overrides;
}

// With set_alpha false the record keeps the alpha it came with; otherwise 1.5, for example, is
// stored as 1.
void queue_model(const model_draw_record& record, u32 kind_bits, bool set_alpha, f32 alpha) {
    u8* at = queue_take(model_record_room);
    if (!at) return;
    auto* copy = new (at) model_draw_record(record);
    copy->head.kind |= kind_bits;
    queue_stamp(copy->head, g_render.model_layer);
    copy->material = g_render.material;
    if (set_alpha) copy->alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    queue.entries[queue.count++] = &copy->head;
}

// Replays a queued draw's override snapshot, in the order the overrides are listed.
void replay_overrides(const render_override_snapshot& s) {
    using start_fn = void (*)(s32);
    // The tables here and in end_overrides are indexed by override slot, so their order must match
    // that of value; -1 marks a slot with no override.
    static const start_fn starts[render_override_slots] = {
        render_override_depth_func, render_override_depth_write, render_override_src_blend,
        render_override_dst_blend,  render_override_fog,         render_override_cull,
    };
    for (u32 i = 0; i < render_override_slots; ++i)
        if (s.value[i] != -1) starts[i](s.value[i]);
    if (s.lights_off) render_set_lights_off(1);
}

void end_overrides(const render_override_snapshot& s) {
    using end_fn = void (*)(s32);
    static const end_fn ends[render_override_slots] = {
        render_override_depth_func, render_override_depth_write, render_override_src_blend,
        render_override_dst_blend,  render_override_fog,         render_override_cull,
    };
    for (u32 i = 0; i < render_override_slots; ++i)
        if (s.value[i] != -1) ends[i](-1);
    if (s.lights_off) render_set_lights_off(0);
}

void draw_queued_model(const model_draw_record& record) {
    const render_calls& api = render_api();
    api.load_matrix(record.matrix);
    render_apply_pass_state(record.head.pass);
    const u32 before = render_get_material();
    render_set_material(record.material);
    render_lights_for_record(record);
    if (record.head.kind & render_kind_alpha_model)
        render_draw_model_parts_alpha(record, 1);
    else
        render_draw_model_parts(record, 1);
    render_set_material(before);
}

f32 sort_depth(f32 depth) {
    // A singular matrix leaves NaN in the depth: it sorts as 0 instead of breaking the order.
    return std::isnan(depth) ? 0.0f : std::fabs(depth);
}

} // namespace

void render_queue_setup(u32 capacity, void* block, u64 block_size) {
    queue = translucent_queue{};
    if (!block || capacity == 0) return;
    u8* start = static_cast<u8*>(block);
    u8* end = start + block_size;
    u8* array = align16(start);
    // The capacity is what the block holds: a pointer and a model record's room for each.
    const u64 usable = block_size > u64(array - start) ? block_size - u64(array - start) : 0;
    const u64 per_record = sizeof(render_queue_head*) + model_record_room;
    // 16 bytes are set aside because aligning the pool after the pointer array can skip up to 15.
    // With 8-byte pointers, an array of one entry ends at byte 8 and the pool starts at 16.
    u64 fits = usable >= 16 ? (usable - 16) / per_record : 0;
    if (fits > capacity) fits = capacity;
    if (fits == 0) return;
    queue.entries = reinterpret_cast<render_queue_head**>(array);
    queue.capacity = static_cast<u32>(fits);
    queue.pool = align16(array + fits * sizeof(render_queue_head*));
    queue.pool_end = end;
    queue.pool_next = queue.pool;
}

// Flush or clear first: pointers still counted lead into the pool, where new records would
// overwrite what they point at.
void render_queue_rewind() { queue.pool_next = queue.pool; }
u32 render_queue_count() { return queue.count; }
u32 render_queue_refused() { return queue.refused; }

// Copies the matrix, lights and tint, but only the address of the model. The bias leaves the
// matrix alone and shifts the sort position: a z translation of -50 with a bias of 5 gives depth
// -45, which sorts as 45, so within its layer it is drawn after an unbiased -50.
void render_build_model_record(model_draw_record& record, u32 kind, u8* model, f32 alpha) {
    record.head = render_queue_head{};
    record.head.kind = kind;
    const f32* top = matrix_top();
    record.head.depth = top[14] + g_render.sort_bias;
    record.model = model;
    record.alpha = alpha;
    std::memcpy(record.matrix, top, sizeof record.matrix);
    std::memcpy(record.light_on, g_lights.on, sizeof record.light_on);
    std::memcpy(record.lights, g_lights.slot, sizeof record.lights);
    std::memcpy(record.tint, g_render.tint, sizeof record.tint);
    record.material = g_render.material;
}

void render_draw_model(u8* model) {
    if (!frame_is_drawn()) return;
    model_draw_record record;
    render_build_model_record(record, render_kind_lights_01, model, 1.0f);
    render_submit_model(record);
}

void render_draw_model_alt(u8* model) {
    if (!frame_is_drawn()) return;
    model_draw_record record;
    render_build_model_record(record, render_kind_lights_23, model, 1.0f);
    render_submit_model(record);
}

void render_draw_model_alpha(u8* model, f32 alpha) {
    if (!frame_is_drawn()) return;
    model_draw_record record;
    render_build_model_record(record, render_kind_translucent | render_kind_lights_01, model, alpha);
    render_submit_model_alpha(record, alpha);
}

void render_draw_model_alt_alpha(u8* model, f32 alpha) {
    if (!frame_is_drawn()) return;
    model_draw_record record;
    render_build_model_record(record, render_kind_translucent | render_kind_lights_23, model, alpha);
    render_submit_model_alpha(record, alpha);
}

void render_submit_model(const model_draw_record& record) {
    if (!frame_is_drawn()) return;
    if (g_render.immediate || (record.head.kind & render_kind_translucent) == 0) {
        render_api().load_matrix(record.matrix);
        render_lights_for_record(record);
        // A true result sends the record on to the queue too, to be drawn again with 1 as the
        // second argument; false means nothing is queued.
        if (!render_draw_model_parts(record, 0)) return;
    }
    queue_model(record, render_kind_3d, false, 0.0f);
}

void render_submit_model_alpha(const model_draw_record& record, f32 alpha) {
    if (!frame_is_drawn()) return;
    if (g_render.immediate) {
        render_api().load_matrix(record.matrix);
        render_lights_for_record(record);
        if (!render_draw_model_parts_alpha(record, 0)) return;
    }
    queue_model(record, render_kind_3d | render_kind_alpha_model, true, alpha);
}

void render_submit_sprite(const sprite_draw_record& record) {
    if (!frame_is_drawn()) return;
    if (g_render.immediate || (record.head.kind & render_kind_translucent) == 0) {
        render_draw_sprite(record);
        return;
    }
    u8* at = queue_take(sprite_record_room);
    if (!at) return;
    auto* copy = new (at) sprite_draw_record(record);
    // Bits left from the caller are cleared: with render_kind_3d set the flush would read this
    // sprite as a model, and old layer bits would mix with the new layer.
    copy->head.kind &= ~(render_kind_3d | render_kind_layer_mask);
    queue_stamp(copy->head, g_render.sprite_layer);
    queue.entries[queue.count++] = &copy->head;
}

// Both branches give 0.1 at depth 1, so there is no jump: 0.5 gives 0.05, 10 gives 0.91, and
// growing depths approach 1.0.
f32 render_sprite_z(f32 depth) { return depth >= 1.0f ? (1.0f - 1.0f / depth) * 0.9f + 0.1f : depth * 0.1f; }

void render_sprite_quad(const sprite_draw_record& r, u32 texture_width, u32 texture_height, u32 screen_width,
                        u32 screen_height, render_screen_vertex* out) {
    const f32 hw = static_cast<f32>(texture_width) * r.scale_x * 0.5f;
    const f32 hh = static_cast<f32>(texture_height) * r.scale_y * 0.5f;
    const f32 radians = angle_to_radians(r.rotation);
    const f32 c = wqCos(radians), s = wqSin(radians);
    // Anchors 1, 2 and 3 put the position at the low edge, the centre or the high edge of the
    // quad, since grid minus anchor gives 0 and 2, -1 and 1, or -2 and 0 half sizes. A 64-wide
    // texture at scale 1, anchor 1 and x = 100 spans 100 to 164 when unrotated.
    u32 anchor_x = r.sprite_flags & 3, anchor_y = (r.sprite_flags >> 2) & 3;
    if ((r.sprite_flags & 0xF) == 0) anchor_x = anchor_y = 1;
    static const f32 grid[4][2] = { { 1, 3 }, { 3, 3 }, { 1, 1 }, { 3, 1 } };
    const f32 z = render_sprite_z(r.head.depth);
    const u32 colour = (static_cast<u32>(std::clamp(r.alpha, 0.0f, 1.0f) * 255.0f) << 24) |
                       (static_cast<u32>(std::clamp(r.red, 0.0f, 1.0f) * 255.0f) << 16) |
                       (static_cast<u32>(std::clamp(r.green, 0.0f, 1.0f) * 255.0f) << 8) |
                       static_cast<u32>(std::clamp(r.blue, 0.0f, 1.0f) * 255.0f);
    const f32 uv[4][2] = { { r.u0, r.v0 }, { r.u1, r.v0 }, { r.u0, r.v1 }, { r.u1, r.v1 } };
    const bool scaled = screen_width != 640 || screen_height != 480;
    for (u32 k = 0; k < 4; ++k) {
        const f32 dx = grid[k][0] - static_cast<f32>(anchor_x), dy = grid[k][1] - static_cast<f32>(anchor_y);
        f32 x = r.x + dx * hw * c + dy * hh * s;
        f32 y = r.y - dx * hw * s + dy * hh * c;
        // The scale comes after the rotation, which works in 640 x 480 units. At 1280 x 960 both
        // coordinates are doubled.
        if (scaled) {
            x *= static_cast<f32>(screen_width) / 640.0f;
            y *= static_cast<f32>(screen_height) / 480.0f;
        }
        out[k] = { x, y, z, 1.0f, colour, 0, uv[k][0], uv[k][1] };
    }
}

void render_draw_sprite(const sprite_draw_record& r) {
    const render_calls& api = render_api();
    const u32 entry = r.texture_slot & 0x7FFFFFFFu;
    WqBmrChip* texture = tex_get_handle(entry);
    if (!texture) return;
    u32 width = 640, height = 480;
    api.get_screen_size(&width, &height);
    render_screen_vertex quad[4];
    render_sprite_quad(r, tex_get_width(entry), tex_get_height(entry), width, height, quad);
    const bool translucent = (r.head.kind & render_kind_translucent) != 0;
    u32 depth_index = (r.sprite_flags >> 8) & 7;
    if (depth_index == 0) depth_index = 4;
    pass_state words{};
    words.word[0] = translucent ? 0x2000000u : 0x4000000u;
    words.word[1] = depth_index << 29;
    words.word[2] = 0x18000u | ((r.sprite_flags & 0x800) ? 0u : pass_word2_fog_off) |
                    (translucent ? 0x94100000u : 0x20000000u);
    render_apply_pass_state(words);
    const s32 cull = g_render.override_value[render_override_slot_cull];
    render_set_state(render_key_cull, cull != -1 ? u32(cull) : 1);
    api.set_texture_function(0, 4);
    api.set_texture_function(1, 0);
    api.assign_chip_to_stage(0, texture);
    api.draw_primitive(5, 3, quad, 4, 0);
}

// Lower layers come first, then larger absolute depth: 50 goes before -20. Records lie at distinct
// addresses, so no two compare equal and the outcome of the unstable std::sort is fixed.
bool render_queue_before(const render_queue_head* a, const render_queue_head* b) {
    const u32 la = a->kind & render_kind_layer_mask, lb = b->kind & render_kind_layer_mask;
    if (la != lb) return la < lb;
    const f32 da = sort_depth(a->depth), db = sort_depth(b->depth);
    if (da != db) return da > db;
    return a < b;   // the pool fills upwards: submission order
}

void render_flush_queue() {
    if (!frame_is_drawn()) return;
    const u32 count = queue.count;
    // The absolute depth is stored back, so a queued sprite takes its z from it as well: -10 is
    // drawn with the z of 10, which is 0.91.
    for (u32 i = 0; i < count; ++i) queue.entries[i]->depth = sort_depth(queue.entries[i]->depth);
    std::sort(queue.entries, queue.entries + count, render_queue_before);

    const u32 material = render_get_material();
    // This uses the single light save area, so a save made by a caller before the flush is lost.
    light_save_slots();
    const pass_state pass = g_render.pass;
    for (u32 i = 0; i < count; ++i) {
        render_queue_head* head = queue.entries[i];
        if (head->kind & render_kind_dropped) continue;
        const bool overrides = (head->kind & render_kind_overrides) != 0;
        if (overrides) replay_overrides(head->overrides);
        if (head->kind & render_kind_3d) {
            // The cast relies on head lying at the start of both record types.
            draw_queued_model(*reinterpret_cast<model_draw_record*>(head));
        } else {
            render_apply_pass_state(head->pass);
            render_draw_sprite(*reinterpret_cast<sprite_draw_record*>(head));
        }
        if (overrides) end_overrides(head->overrides);
    }
    render_apply_pass_state(pass);
    light_restore_slots();
    render_set_material(material);
    queue.count = 0;
}

void render_queue_clear() { queue.count = 0; }

// A queued record holds only the model's address, so call this before the model's memory is
// released. The entry keeps its place and the flush skips it.
void render_queue_drop_model(const u8* model) {
    if (!model) return;
    for (u32 i = 0; i < queue.count; ++i) {
        render_queue_head* head = queue.entries[i];
        if ((head->kind & render_kind_3d) && reinterpret_cast<model_draw_record*>(head)->model == model)
            head->kind |= render_kind_dropped;
    }
}
