/*
 * Bends the vertices of loaded models so that parts of a mesh follow bones, then draws them.
 * Starting a channel copies its key data and gathers borrowed matrix and source pointers. Stepping
 * it carries source points and normals from a bone's space into the main bone's, writes them over
 * the model's own vertices and draws the model. Type 23's channel 1 is a chain of models instead,
 * where a plate takes its sources from the one before. A channel must be started before it is
 * stepped, and stepping drops it if its model's data has moved or gone. Bending and drawing work
 * through the shared matrix stack.
 */
#include "model_channels.h"

#include <cstring>
#include <initializer_list>

#include "actor_record.h"
#include "actor_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "model_data.h"
#include "model_draw.h"
#include "model_state.h"
#include "motion_tracks.h"
#include "picture_groups.h"
#include "render_lights.h"
#include "render_states.h"
#include "stage_services.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_kernel.h"

// Both tables are indexed by model type. They are defined above project_channels because dynamic
// initialisation within one source file runs in order of definition, and its constructor fills
// them.
model_channel_list g_model_channel_lists[model_channel_type_count] = {};
u8 g_model_channel_steps[model_channel_type_count][model_channel_max] = {};

namespace {
// The banner prop's cloth (figure_content.h): its free corners follow the pole's top.
const model_channel_descriptor banner_channel = {
    model_id_banner_cloth,
    reinterpret_cast<const u8*>(banner_channel_words),
    sizeof banner_channel_words,
    { { 1, banner_corner_sources, 2, banner_corner_order, 2 }, {}, {}, {} },
};
// An array of pointers because a type may have several channels; the channel index picks the entry
// here and the matching entry in the type's row of steps.
const model_channel_descriptor* const banner_channels[] = { &banner_channel };
// Exists for its constructor alone, which enters the banner's channel in both tables when static
// objects are set up. A new channel needs both entries: without a descriptor it cannot start, and
// without a step it starts but is neither bent nor drawn.
struct project_channels {
    project_channels() {
        g_model_channel_lists[model_type_banner] = { 1, banner_channels };
        g_model_channel_steps[model_type_banner][0] = channel_step_first;
    }
} const g_project_channels;
} // namespace

namespace {

// One running channel. It owns its key and nothing else: sources, index lists and matrices are
// borrowed pointers, so what they point to must stay valid for as long as the channel lives. The
// matrices are read afresh at each step.
struct model_channel {
    struct segment {
        u32 present;
        const f32* source;
        u32 source_count;
        const s8* index_list;
        u32 index_count;
        // Null when the bone number is out of range; model_channel_apply_segment then returns
        // without writing.
        const f32* bone_matrix;
    } segments[4];
    const model_channel_descriptor* descriptor;
    u32 model_id;
    u8* handle;                     // the model's data when the channel was made
    model_key_channel* key;
    // The bent vertices are stored in this matrix's space and drawn with it. When it is null
    // nothing is bent and the draw uses the matrix already current.
    const f32* main_matrix;
};

// The chain of plates (model type 23, channel 1): each plate a bank model of its own at its own
// bone, its key vertices taken from the previous plate's (the first from bone 9's space).
constexpr u32 chain_max_segments = 4;
struct model_channel_chain {
    const f32* reference_matrix;    // bone 9's
    const f32* source;
    u32 source_count;
    // Counts finished plates: it goes up after a plate's key has been made, so free_chain can also
    // release a chain that was abandoned halfway.
    u32 segment_count;
    struct segment {
        const f32* bone_matrix;
        u8* handle;
        model_key_channel* key;
        u32 model_id;
        const s8* index_list;
        u32 index_count;
    } segments[chain_max_segments];
};
constexpr u32 chain_picture_group = 162;   // the plates' textures

void free_chain(model_channel_chain* c) {
    if (!c) return;
    for (u32 j = 0; j < c->segment_count; ++j) model_free_key_channel(c->segments[j].key);
    task_free_block(c);
}

// Copies byte by byte because a list word need not be aligned. With a = 1 and b = 2 the stride is
// 10, so the lists start at bytes 2 and 12 of the target block.
u32 read32(const u8* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

// The sign is tested first, so the cast to unsigned never sees a negative type.
bool type_ok(s32 t) { return t >= 0 && u32(t) < model_channel_type_count; }

// The vertex a frame's target offset names, or null when it would leave the model (the model
// may have been replaced since the channel was made) with room for `extra` bytes beyond.
f32* target_vertex(const model_key_channel& c, u32 offset, u32 extra) {
    // Testing the offset alone is enough, since the one non-zero extra in use, 33472, is itself a
    // multiple of 4.
    if (offset & 3) return nullptr;
    // Summed in 64 bits, because in 32 bits an offset of 0xFFFFFFF0 plus 24 would wrap to 8 and
    // pass.
    if (u64(offset) + extra + model_channel_vertex_bytes > c.model_size) return nullptr;
    return reinterpret_cast<f32*>(c.model + offset + extra);
}

// Calls f with each offset in a frame's list, up to the terminator. With a = 2 and b = 3 the list
// offset is 4 and the stride 16, so frame 2's list starts at byte 36. A frame past the end gives
// no calls. The callback cannot stop the walk, which is why the getters keep a flag of their own.
template <class F>
void each_target(const model_key_channel& c, u32 frame, F&& f) {
    if (frame >= c.frame_count) return;
    const u8* rec = c.targets + u64(frame) * c.stride + c.list_offset;
    for (u32 w = 0; w < c.list_words; ++w) {
        const u32 off = read32(rec + 4 * w);
        if (off == model_channel_list_end) return;
        f(off);
    }
}

// Sets the lowest mantissa bit, moving the value by at most one step: 1.0 becomes about
// 1.00000012, and 0 becomes the smallest denormal. Repeating it changes nothing more.
void set_bit0(f32& v) {
    u32 bits;
    std::memcpy(&bits, &v, 4);
    bits |= 1;
    std::memcpy(&v, &bits, 4);
}

// Gives every vertex the frame names the same three floats. The argument at counts floats within a
// vertex (0 for the position, 3 for the normal), while extra counts bytes. A vertex that does not
// fit the model is skipped and the others are still written.
void write_floats(const model_key_channel& c, u32 frame, const f32* v, u32 at, u32 extra, bool negate) {
    each_target(c, frame, [&](u32 off) {
        if (f32* p = target_vertex(c, off, extra))
            for (int i = 0; i < 3; ++i) p[at + i] = negate ? -v[i] : v[i];
    });
}

// Segment and main bones by model type and channel: four segments, then the main bone.
void bones_of(s32 type, s32 index, s32 out[5]) {
    // Segments 0 to 3 bend about bones 2 to 5, and the last number is the main bone whose space
    // the vertices are kept in. The tables below have the same layout.
    static const s32 general[5] = { 2, 3, 4, 5, 1 };
    static const s32 type14[5] = { 10, 11, 12, 13, 9 };
    static const s32 type76[5] = { 2, 6, 3, 7, 1 };
    // A bone of -1 switches its segment off: model_start_channel clears the segment's present
    // flag.
    static const s32 shared_31_70_78[5] = { 2, -1, 3, -1, 1 };
    static const s32 type65[5] = { 5, -1, 8, -1, 1 };
    static const s32 type83[5] = { 6, -1, 7, -1, 1 };
    const s32* t = general;
    if (type == 14) t = type14;
    else if (type == 76) t = type76;
    else if (type == 31 || type == 70 || type == 78) t = shared_31_70_78;
    else if (type == 65) t = type65;
    else if (type == 83) t = type83;
    (void)index;   // every channel of a type bends about the same bones
    std::memcpy(out, t, 5 * sizeof(s32));
}

// Compares the model's current data pointer with the one kept at the start. On a mismatch the
// channel is freed and its entry cleared, so after a false result the caller must not touch ch
// again. The channel stays gone until it is started anew.
bool channel_valid(model_state& m, s32 index, model_channel* ch) {
    const u8* handle = model_get_handle(ch->model_id);
    if (handle && handle == ch->handle) return true;
    model_free_key_channel(ch->key);
    task_free_block(ch);
    m.channels[index].channel = nullptr;
    m.channels[index].started = 0;
    return false;
}

void draw_translucent_pl(u32 id, f32 alpha);

// One lost plate drops the whole chain, because every later plate takes its sources from the one
// before it. As with channel_valid, c is gone after a false result.
bool chain_valid(model_state& m, s32 index, model_channel_chain* c) {
    bool ok = true;
    for (u32 j = 0; j < c->segment_count && ok; ++j) {
        const u8* handle = model_get_handle(c->segments[j].model_id);
        ok = handle && handle == c->segments[j].handle;
    }
    if (ok) return true;
    free_chain(c);
    m.channels[index].channel = nullptr;
    m.channels[index].started = 0;
    return false;
}

// Bends the plates in order and then draws them in a second loop. The order matters: a plate reads
// its predecessor's vertices as just written, so a movement of bone 9 travels down the whole chain
// within one step.
void chain_step(model_state& m, s32 index) {
    auto* c = static_cast<model_channel_chain*>(m.channels[index].channel);
    // The push comes last, so none of these early returns leaves a matrix on the stack.
    if (!c || !chain_valid(m, index, c) || !matrix_push(nullptr)) return;
    for (u32 j = 0; j < c->segment_count; ++j) {
        const auto& seg = c->segments[j];
        if (j == 0) {
            model_channel_apply_segment(*seg.key, seg.bone_matrix, c->reference_matrix,
                                        { 1, c->source, c->source_count, seg.index_list, seg.index_count }, 0);
            continue;
        }
        // The previous plate's key frames, position and normal, are this plate's sources.
        const auto& prev = c->segments[j - 1];
        // Six floats for each key frame of the previous plate, kept on the stack. Frames beyond
        // model_channel_max * 8 are left out, and an index that names one is then skipped as out
        // of range.
        f32 sources[model_channel_max * 8 * 6];
        u32 count = 0;
        for (u32 k = 0; k < prev.key->frame_count && count < model_channel_max * 8; ++k, ++count) {
            f32* out = sources + 6 * count;
            // The getters leave their output alone when a frame has no usable vertex, so without
            // this such a source would be uninitialised.
            std::memset(out, 0, 6 * sizeof(f32));
            model_channel_get(*prev.key, k, out);
            model_channel_get_normal(*prev.key, k, out + 3);
        }
        model_channel_apply_segment(*seg.key, seg.bone_matrix, prev.bone_matrix, { 1, sources, count, seg.index_list, seg.index_count }, 0);
    }
    render_override_cull(1);
    const actor* a = g_current_actor;
    for (u32 j = 0; j < c->segment_count; ++j) {
        // A plate's vertices were written in its own bone's space, so that bone's matrix has to be
        // current when it is drawn.
        matrix_set(c->segments[j].bone_matrix);
        draw_translucent_pl(c->segments[j].model_id, a ? a->alpha : 1.0f);
    }
    render_override_cull(-1);
    matrix_pop(1);
}

void apply_segment(model_state& m, const model_channel& ch, const model_channel::segment& s) {
    if (!s.present) return;
    const model_channel_segment_data data = { s.present, s.source, s.source_count, s.index_list, s.index_count };
    // Type 76 alone asks for mirrored writes, which also update a second vertex further into the
    // model with its normal reversed.
    model_channel_apply_segment(*ch.key, ch.main_matrix, s.bone_matrix, data, m.model_type == 76);
}

u32 uses_point_lights() {
    const actor* a = g_current_actor;
    return a && (a->aux_flags & 0x8) && g_lights.point_mode ? 1u : 0u;
}

// Gives the inner shell that belongs to an outer one, or 0 when there is none. The listed pairs
// lie 27 apart, but ids between them are missing, 2025 for one, so adding 27 would not replace the
// table.
u32 inner_model_of(u32 outer) {
    static const u32 map[][2] = { { 2023, 2050 }, { 2024, 2051 }, { 2027, 2054 }, { 2028, 2055 }, { 2029, 2056 }, { 2030, 2057 },
                                  { 2031, 2058 }, { 2037, 2064 }, { 2038, 2065 }, { 2043, 2070 }, { 2044, 2071 }, { 2045, 2072 } };
    for (const auto& e : map)
        if (e[0] == outer) return e[1];
    return 0;
}

void draw_opaque(u32 id) {
    if (uses_point_lights()) model_draw_alt_lights(id);
    else model_draw(id);
}
void draw_translucent(u32 id, f32 alpha) {
    if (uses_point_lights()) model_draw_alt_lights_alpha(id, alpha);
    else model_draw_alpha(id, alpha);
}
void draw_translucent_pl(u32 id, f32 alpha) { draw_translucent(id, alpha); }
void update_envmap(u32 id) {
    if (u8* data = model_get_handle(id)) render_update_envmap(data);
}

// Leaves its changes to the current matrix in place, so the caller pushes before and pops after.
// With enabled false nothing is drawn, but the vertices have already been bent by then.
void channel_draw(model_state& m, const model_channel& ch, bool enabled) {
    render_set_immediate(1);
    if (ch.main_matrix) matrix_set(ch.main_matrix);
    const actor* a = g_current_actor;
    const f32 alpha = a ? a->alpha : 1.0f;
    const u32 id = ch.model_id;
    if (enabled) {
        switch (m.model_type) {
        case 9:
            update_envmap(id);
            [[fallthrough]];
        case 18:
        case 23:
        case 24: draw_translucent(id, alpha); break;
        // Two passes for a model with an inner shell: 2023 draws 2050 first with the actor's
        // alpha2, then itself with alpha. A model listed in alone, such as 2050, gets the first
        // pass only, and one in neither list draws nothing.
        case 76: {
            static const u32 alone[] = { 2050, 2051, 2057, 2058, 2064, 2065 };
            bool is_alone = false;
            for (u32 x : alone) is_alone = is_alone || x == id;
            const u32 inner = is_alone ? id : inner_model_of(id);
            if (!inner) break;
            render_set_model_layer(4);
            // Each shell has its own push and pop so that the scales do not combine; otherwise the
            // outer one would be scaled by 0.9999 * 1.01.
            if (matrix_push(nullptr)) {
                matrix_scale(0.9999f, 0.9999f, 0.9999f);
                update_envmap(inner);
                model_draw_alpha(inner, a ? a->alpha2 : 1.0f);
                matrix_pop(1);
            }
            if (is_alone) break;
            render_set_model_layer(8);
            render_set_immediate(0);
            if (matrix_push(nullptr)) {
                matrix_scale(1.01f, 1.01f, 1.01f);
                update_envmap(id);
                model_draw_alpha(id, alpha);
                matrix_pop(1);
            }
            break;
        }
        case 77: case 78: case 79: case 81: case 82:
            update_envmap(id);
            draw_opaque(id);
            render_set_model_layer(8);
            break;
        default: draw_opaque(id); break;
        }
    }
    render_set_immediate(0);
}

// Bends the listed segments in order, then draws the model once. The segments write to the same
// key frames, so where two of them supply a source for one frame the later one wins.
void step_segments(model_state& m, s32 index, std::initializer_list<u32> which) {
    auto* ch = static_cast<model_channel*>(m.channels[index].channel);
    if (!ch || !channel_valid(m, index, ch)) return;
    if (!matrix_push(nullptr)) return;
    for (u32 s : which) apply_segment(m, *ch, ch->segments[s]);
    channel_draw(m, *ch, m.channels[index].enabled != 0);
    matrix_pop(1);
}

} // namespace

// Tests everything the later walks rely on and returns the first error found. A target block
// shorter than one record has no frames and passes, as does a list that holds just its terminator.
s32 model_channel_check(const u8* data, u32 size, u32 model_size) {
    if (!data || size < sizeof(model_channel_header)) return model_channel_error_header;
    model_channel_header h;
    std::memcpy(&h, data, sizeof h);
    // A list needs at least one word, the one that holds its terminator.
    if (h.a < 0 || h.b < 1) return model_channel_error_stride;
    // Cannot overflow: with both values at 32767 the stride is 196602.
    const u32 stride = 2u * u32(h.a) + 4u * u32(h.b);
    if (stride == 0) return model_channel_error_stride;
    if (u64(h.key_offset) + h.key_size > size || u64(h.target_offset) + h.target_size > size) return model_channel_error_block;
    // Rounds down, so leftover bytes are ignored: 50 bytes at a stride of 16 make 3 frames.
    const u32 frames = h.target_size / stride;
    for (u32 f = 0; f < frames; ++f) {
        const u8* rec = data + h.target_offset + u64(f) * stride + 2u * u32(h.a);
        bool ended = false;
        for (u32 w = 0; w < u32(h.b) && !ended; ++w) {
            const u32 off = read32(rec + 4 * w);
            if (off == model_channel_list_end) {
                ended = true;
                break;
            }
            // An offset must lie past the model's header and leave room for 24 bytes; in a model
            // of 1000 bytes, 976 is the highest with that room. The inner shell's vertex is not
            // tested here but by target_vertex at each write.
            if ((off & 3) || off < sizeof(model_header) || u64(off) + model_channel_vertex_bytes > model_size)
                return model_channel_error_offset;
        }
        if (!ended) return model_channel_error_list;
    }
    return model_channel_ok;
}

// Copies the key and target blocks, so data may go away afterwards. The model is not copied: the
// channel keeps a pointer into it and later writes there. The caller owns the result and releases
// it with model_free_key_channel; null means refused data or a failed allocation.
model_key_channel* model_create_channel(u8* model, u32 model_size, const u8* data, u32 data_size) {
    if (!model) return nullptr;
    const s32 check = model_channel_check(data, data_size, model_size);
    if (check != model_channel_ok) {
        wqTrace("model channel refused: error %d\n", check);
        return nullptr;
    }
    model_channel_header h;
    std::memcpy(&h, data, sizeof h);
    auto* c = static_cast<model_key_channel*>(task_alloc(sizeof(model_key_channel)));
    if (!c) return nullptr;
    *c = {};
    c->key_count = h.key_size / model_channel_key_bytes;
    c->list_offset = 2u * u32(h.a);
    c->list_words = u32(h.b);
    c->stride = c->list_offset + 4u * c->list_words;
    c->frame_count = h.target_size / c->stride;
    // Asks for at least one byte, so that a null result means failure and not an empty block.
    c->keys = static_cast<u8*>(task_alloc(h.key_size ? h.key_size : 1));
    c->targets = static_cast<u8*>(task_alloc(h.target_size ? h.target_size : 1));
    // The struct was cleared above, so a block that could not be allocated is null here and not a
    // stray pointer.
    if (!c->keys || !c->targets) {
        model_free_key_channel(c);
        return nullptr;
    }
    std::memcpy(c->keys, data + h.key_offset, h.key_size);
    std::memcpy(c->targets, data + h.target_offset, h.target_size);
    c->model = model;
    c->model_size = model_size;
    return c;
}

// Releases the copied blocks before the struct that holds their pointers. The model's data is left
// as it is, with the vertices as last bent.
void model_free_key_channel(model_key_channel* c) {
    if (!c) return;
    task_free_block(c->keys);
    task_free_block(c->targets);
    task_free_block(c);
}

// Reads the first vertex the frame names; one is enough, as the setters write the same value to
// all of them. If that first one does not fit, no other is tried: the result is 0 and out is
// unchanged.
u32 model_channel_get(const model_key_channel& c, u32 frame, f32 out[3]) {
    u32 got = 0;
    bool first = true;
    each_target(c, frame, [&](u32 off) {
        if (!first) return;
        first = false;
        if (const f32* p = target_vertex(c, off, 0)) {
            std::memcpy(out, p, 3 * sizeof(f32));
            got = 1;
        }
    });
    return got;
}

u32 model_channel_get_normal(const model_key_channel& c, u32 frame, f32 out[3]) {
    u32 got = 0;
    bool first = true;
    each_target(c, frame, [&](u32 off) {
        if (!first) return;
        first = false;
        if (const f32* p = target_vertex(c, off, 0)) {
            std::memcpy(out, p + 3, 3 * sizeof(f32));
            got = 1;
        }
    });
    return got;
}

// Also changes the caller's v[0], whose lowest bit is set before the write.
void model_channel_set(const model_key_channel& c, u32 frame, f32 v[3]) {
    set_bit0(v[0]);
    write_floats(c, frame, v, 0, 0, false);
}

// The marked component here is z, where model_channel_set marks x.
void model_channel_set_normal(const model_key_channel& c, u32 frame, f32 n[3]) {
    set_bit0(n[2]);
    write_floats(c, frame, n, 3, 0, false);
}

void model_channel_set_mirrored(const model_key_channel& c, u32 frame, f32 v[3]) {
    set_bit0(v[0]);
    write_floats(c, frame, v, 0, 0, false);
    write_floats(c, frame, v, 0, model_channel_inner_shell, false);
}

// The second vertex gets the negated normal and so faces the other way. Negating flips just the
// sign, so bit 0 of z stays set in both.
void model_channel_set_normal_mirrored(const model_key_channel& c, u32 frame, f32 n[3]) {
    set_bit0(n[2]);
    write_floats(c, frame, n, 3, 0, false);
    write_floats(c, frame, n, 3, model_channel_inner_shell, true);
}

// Makes the inverse of the main matrix times the bone's matrix current and passes the sources
// through it. With pure shifts, main at x = 10 and bone at x = 13, a source at x = 1 ends at 1 +
// 13 - 10 = 4. The current matrix is overwritten, so callers push first.
void model_channel_apply_segment(const model_key_channel& key, const f32* main_matrix, const f32* bone_matrix,
                                 const model_channel_segment_data& s, u32 mirrored) {
    if (!main_matrix || !bone_matrix || !s.source || !s.index_list) return;
    matrix_set(main_matrix);
    matrix_invert(nullptr);
    matrix_multiply(bone_matrix);
    for (u32 k = 0; k < key.frame_count && k < s.index_count; ++k) {
        // Frame k takes source number index_list[k]. A negative entry leaves the frame as it is,
        // which lets another segment supply it. Being signed bytes, the entries reach source 127
        // at most.
        const s32 i = s.index_list[k];
        if (i < 0 || u32(i) >= s.source_count) continue;
        f32 p[3], n[3];
        matrix_transform_point(s.source + 6 * i, p);
        matrix_transform_vector(s.source + 6 * i + 3, n);
        if (mirrored) {
            model_channel_set_mirrored(key, k, p);
            model_channel_set_normal_mirrored(key, k, n);
        } else {
            model_channel_set(key, k, p);
            model_channel_set_normal(key, k, n);
        }
    }
}

// Clamps the table's count to 0 through model_channel_max, so an index below the result also fits
// a row of g_model_channel_steps.
s32 model_channel_count(s32 type) {
    if (!type_ok(type)) return 0;
    const s32 n = g_model_channel_lists[type].count;
    return n < 0 ? 0 : (n > s32(model_channel_max) ? s32(model_channel_max) : n);
}

// Null for an unknown type, an index out of range or a type without descriptors. Callers test for
// it before reading the model id.
const model_channel_descriptor* model_channel_descriptor_of(s32 type, s32 index) {
    if (index < 0 || index >= model_channel_count(type) || !g_model_channel_lists[type].descriptors) return nullptr;
    return g_model_channel_lists[type].descriptors[index];
}

void model_channel_bones(s32 type, s32 index, s32 out[5]) { bones_of(type, index, out); }

// Builds the channel and hangs it on its entry, returning 1 on success and 0 with nothing left
// allocated otherwise. It does not touch the started flag, and model_free_channels passes over
// entries where that is not set.
u32 model_start_channel(model_state& m, s32 index, actor_part* bones) {
    if (!m.channels || index < 0 || index >= m.channel_count || !bones) return 0;
    // Overwrites the pointer without freeing it, so a live channel has to be freed before it is
    // started again.
    m.channels[index].channel = nullptr;
    const model_channel_descriptor* d = model_channel_descriptor_of(m.model_type, index);
    if (!d) return 0;
    // Branches off before the model lookup, since the chain looks up one model for each plate.
    if (m.model_type == 23 && index == 1) return model_start_chain_channel(m, index, bones);
    u8* handle = model_get_handle(d->model_id);
    if (!handle) return 0;
    model_key_channel* key = model_create_channel(handle, model_get_size(d->model_id), d->data, d->data_size);
    if (!key) return 0;
    auto* ch = static_cast<model_channel*>(task_alloc(sizeof(model_channel)));
    if (!ch) {
        model_free_key_channel(key);
        return 0;
    }
    *ch = {};
    s32 bone_ids[5];
    bones_of(m.model_type, index, bone_ids);
    for (int s = 0; s < 4; ++s) {
        const model_channel_segment_data& sd = d->segments[s];
        auto& seg = ch->segments[s];
        seg.present = sd.present && bone_ids[s] >= 0;
        seg.source = sd.source;
        // A missing source gets a count of 0, so the count never promises data that is not there;
        // the index list is treated likewise.
        seg.source_count = sd.source ? sd.source_count : 0;
        seg.index_list = sd.index_list;
        seg.index_count = sd.index_list ? sd.index_count : 0;
        seg.bone_matrix = bone_ids[s] >= 0 && u32(bone_ids[s]) < actor_bone_count ? bones[bone_ids[s]].bone_matrix : nullptr;
    }
    ch->descriptor = d;
    ch->model_id = d->model_id;
    ch->handle = handle;
    ch->key = key;
    // The cast turns a negative bone into a huge number, so this one comparison rejects both ends
    // of the range.
    ch->main_matrix = u32(bone_ids[4]) < actor_bone_count ? bones[bone_ids[4]].bone_matrix : nullptr;
    m.channels[index].channel = ch;
    return 1;
}

u32 model_start_chain_channel(model_state& m, s32 index, actor_part* bones) {
    // Returns before anything is allocated, so a start made too early can simply be repeated once
    // the textures are loaded.
    if (picture_group_state(chain_picture_group) != picture_group_loaded) return 0;
    const model_channel_descriptor* d = model_channel_descriptor_of(m.model_type, index);
    if (!d || !bones) return 0;
    auto* c = static_cast<model_channel_chain*>(task_alloc(sizeof(model_channel_chain)));
    if (!c) return 0;
    *c = {};
    c->reference_matrix = bones[9].bone_matrix;
    c->source = d->segments[0].source;
    c->source_count = d->segments[0].source ? d->segments[0].source_count : 0;
    s32 bone_ids[5];
    bones_of(m.model_type, index, bone_ids);
    // Plate j is bank model (descriptor's model + j) at segment bone j; every plate has the
    // same shape, so one channel data serves them all.
    for (u32 j = 0; j < chain_max_segments; ++j) {
        const model_channel_segment_data& sd = d->segments[j];
        // Stops at the first gap instead of skipping it, because a plate cannot follow one that is
        // missing.
        if (!sd.present || bone_ids[j] < 0 || u32(bone_ids[j]) >= actor_bone_count) break;
        auto& seg = c->segments[c->segment_count];
        seg.model_id = d->model_id + j;
        seg.handle = model_get_handle(seg.model_id);
        // The channel data is shared, but each plate needs a key of its own, since a key is tied
        // to one model's data.
        seg.key = seg.handle ? model_create_channel(seg.handle, model_get_size(seg.model_id), d->data, d->data_size) : nullptr;
        if (!seg.key) {
            free_chain(c);
            return 0;
        }
        seg.bone_matrix = bones[bone_ids[j]].bone_matrix;
        seg.index_list = sd.index_list;
        seg.index_count = sd.index_list ? sd.index_count : 0;
        ++c->segment_count;
    }
    if (c->segment_count == 0) {
        free_chain(c);
        return 0;
    }
    m.channels[index].channel = c;
    return 1;
}

void model_step_channel(model_state& m, s32 index) {
    if (!m.channels || index < 0 || index >= m.channel_count || !type_ok(m.model_type)) return;
    // The chain is started as a chain, so it steps as one whatever the table holds.
    if (m.model_type == 23 && index == 1) {
        chain_step(m, index);
        return;
    }
    switch (g_model_channel_steps[m.model_type][index]) {
    case channel_step_four: step_segments(m, index, { 0, 1, 2, 3 }); break;
    // Segment 2, not 1: in tables with -1 in slots 1 and 3, slot 2 holds the second bone. For type
    // 65 channel_step_first bends about bone 5 and this one about bone 8.
    case channel_step_second: step_segments(m, index, { 2 }); break;
    case channel_step_first: step_segments(m, index, { 0 }); break;
    default: break;   // the chain step belongs to type 23's channel 1 alone
    }
}

// Must run while model_type is still the one the channels were started with, as the type decides
// which struct is behind the untyped pointer.
void model_free_channels(actor& a) {
    model_state& m = a.model;
    if (!m.channels || model_channel_count(m.model_type) == 0) return;
    for (s32 i = 0; i < m.channel_count; ++i) {
        model_channel_entry& e = m.channels[i];
        if (!model_channel_descriptor_of(m.model_type, i) || !e.started) continue;
        // The same test as in model_start_channel; the two have to agree, or the pointer would be
        // cast to the wrong struct.
        if (m.model_type == 23 && i == 1) {
            free_chain(static_cast<model_channel_chain*>(e.channel));
        } else if (auto* ch = static_cast<model_channel*>(e.channel)) {
            model_free_key_channel(ch->key);
            task_free_block(ch);
        }
        e.channel = nullptr;
        e.started = 0;
    }
    // With the count at 0, later calls to model_step_channel stop at their range check.
    m.channel_count = 0;
}

// Values other than 0 and 1 are ignored. The flag governs drawing alone; a disabled channel is
// still bent at each step.
void model_set_bone_flag_all(model_state& m, s32 value) {
    if (value != 0 && value != 1) return;
    for (s32 i = 0; m.channels && i < m.channel_count; ++i) m.channels[i].enabled = u8(value);
}

// Modes 5, 6 and 12 always count. Mode 10 counts in four areas, when the first byte of the area's
// 10-byte option record is 0: area 9 uses record 4, so the byte at 0x874 + 40 = 0x89C.
u32 game_is_special_mode() {
    if (g_game_mode == 5 || g_game_mode == 6 || g_game_mode == 12) return 1;
    if (g_game_mode != 10) return 0;
    // Areas 1, 9, 11, 13 and the first byte of their option records (0, 4, 5, 6).
    static const u16 areas[4] = { 1, 9, 11, 13 };
    static const u32 records[4] = { 0, 4, 5, 6 };
    for (u32 i = 0; i < 4; ++i)
        if (g_area == areas[i]) return g_user_data[0x874 + 10 * records[i]] == 0 ? 1 : 0;
    return 0;
}

// Swaps in part models and part lists by game mode and stage flags. It sets values and restores
// none, so a model keeps its variant when the mode ends.
void model_apply_mode_variant(model_state& m) {
    if (!m.bones) return;
    const bool mode = g_game_mode == 5 || g_game_mode == 6 || g_game_mode == 7 || g_game_mode == 12;
    const bool modes_6_12 = g_game_mode == 6 || g_game_mode == 12;
    if (mode || (g_stage_mode_flags & 0xC0)) {
        // Static because the model keeps a pointer to the list after this function returns.
        static const s16 list_39[] = { 39, -1 }, list_36[] = { 36, -1 }, list_81[] = { 81, -1 }, list_82[] = { 82, -1 };
        switch (m.model_type) {
        case 7: m.bones[1].part_model = 7534; break;
        case 8: m.bones[1].part_model = 7535; break;
        case 32:
            // Stricter than the other types: mode 5, mode 7 or the stage flags alone bring us here
            // but change nothing for type 32.
            if (modes_6_12) m.bones[1].part_model = 7116, m.part_list = list_39;
            break;
        case 33: m.bones[1].part_model = 7115, m.part_list = list_36; break;
        case 52: m.bones[1].part_model = 7118; break;
        case 86: m.part_list = list_81; break;
        case 87: m.part_list = list_82; break;
        default: break;
        }
    }
    if (modes_6_12 && g_chosen_model != -1) m.bones[2].part_model = u32(g_chosen_model);
}

// Bone 2's model in game modes 6 and 12. No Part names a writer: it stays -1, and bone 2 keeps
// the model of its type.
s32 g_chosen_model = -1;

u32 game_mode_picture_base() { return g_game_mode == 7 ? 2023 : 93; }
