#include "sprites.h"

#include "framework_services.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "texture_table.h"

namespace {

// A queued sprite: the record, an active flag and the link to the next record of the chain.
struct queue_record {
    sprite_params params;
    u16 active;
    queue_record* next;
};

// Four heads and the pool, chained head 0 -> layer-0 sprites -> head 1 -> ... -> head 3 ->
// layer-3 sprites; the heads are never active.
queue_record g_heads[sprite_queue_layers];
queue_record g_pool[sprite_queue_size];
u32 g_pool_used = 0;
u32 g_dropped = 0;

const u32 kPowers[5] = { 1, 10, 100, 1000, 10000 };

// Pictures whose top edge is pulled up by a hundredth, so a row of texels above them does not
// bleed into their first line.
bool pulls_top_edge(s32 picture) { return picture == 3645 || picture == 3779 || (picture >= 4134 && picture <= 4143); }

// The entry of a picture of a loaded group, or false.
bool loaded_entry(s32 picture, u32* entry) {
    u32 group = 0;
    if (!picture_lookup_id(picture, &group, entry)) return false;
    return picture_group_state(group) == picture_group_loaded;
}

sprite_params make_params(s32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, u32 colour, f32 alpha,
                          u32 flags) {
    sprite_params p{};
    p.picture = picture;
    p.x = x, p.y = y, p.depth = depth;
    p.scale_x = scale_x, p.scale_y = scale_y;
    p.u0 = 0.0f, p.v0 = 0.0f, p.u1 = 1.0f, p.v1 = 1.0f;
    p.colour = colour;
    p.alpha = alpha;
    p.blend = -1;
    p.flags = flags;
    return p;
}

void draw_digits(u32 value, s32 digits, s32 x_step, u32 first, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y,
                 f32 alpha, u32 flags, bool trim) {
    if (digits < 1 || digits > 5) return;
    if (trim && value == 0) return;
    bool leading = trim;
    for (s32 i = digits - 1; i >= 0; --i) {
        const u32 power = kPowers[i];
        u32 digit = value / power;
        value %= power;
        if (digit > 9) digit = 9;
        if (digit != 0) leading = false;
        if (!leading) sprite_draw_alpha(first + digit, x, y, depth, scale_x, scale_y, alpha, flags);
        x += static_cast<f32>(x_step);
    }
}

}  // namespace

void sprite_draw_uv(const sprite_params& params) {
    // Reported with its rectangle, for the scene tests.
    const f64 args[] = { f64(params.picture), params.x, params.y, params.depth, params.scale_x, params.scale_y,
                         params.u0, params.v0, params.u1, params.v1, f64(params.colour), params.alpha,
                         f64(params.blend), f64(params.flags) };
    standin_record("sprite_draw_uv", args, 14);
    u32 entry = 0;
    if (!loaded_entry(params.picture, &entry)) return;
    tex_draw_sprite(params, entry);
}

void sprite_draw_params(const sprite_params& params) {
    // Reported like sprite_draw, for the scene tests (the record as the caller gave it).
    const f64 args[] = { f64(params.picture), params.x, params.y, params.depth, params.scale_x, params.scale_y,
                         f64(params.colour), params.alpha, f64(params.blend), f64(params.flags) };
    standin_record("sprite_draw_params", args, 10);
    u32 entry = 0;
    if (!loaded_entry(params.picture, &entry)) return;
    sprite_params p = params;
    p.u0 = 0.0f, p.v0 = pulls_top_edge(params.picture) ? -0.01f : 0.0f, p.u1 = 1.0f, p.v1 = 1.0f;
    tex_draw_sprite(p, entry);
}

void sprite_draw_slot_params(const sprite_params& params) {
    // A negative index would wrap round to an entry below the slots; one past the table draws
    // nothing (tex_draw_sprite finds no texture).
    if (params.picture < 0) return;
    // The slots are the glyph models' textures, which hold a glyph's top row first as the
    // models' texture coordinates read it; a sprite reads v the other way up, so v is flipped.
    sprite_params p = params;
    p.u0 = 0.0f, p.v0 = 1.0f, p.u1 = 1.0f, p.v1 = 0.0f;
    tex_draw_sprite(p, sprite_slot_entry_base + static_cast<u32>(params.picture));
}

void sprite_draw(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, u32 colour, u32 flags) {
    // Scene tests read which pictures the rules asked for through the call hook
    // (framework_services.h); nothing listens in the game.
    const f64 args[] = { f64(picture), x, y, depth, scale_x, scale_y, f64(colour), f64(flags) };
    standin_record("sprite_draw", args, 8);
    sprite_draw_params(make_params(static_cast<s32>(picture), x, y, depth, scale_x, scale_y, colour, 1.0f, flags));
}

void sprite_draw_slot(u32 index, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, u32 colour, u32 flags) {
    const f64 args[] = { f64(index), x, y, depth, scale_x, scale_y, f64(colour), f64(flags) };
    standin_record("sprite_draw_slot", args, 8);
    sprite_draw_slot_params(make_params(static_cast<s32>(index), x, y, depth, scale_x, scale_y, colour, 1.0f, flags));
}

void sprite_draw_alpha(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, f32 alpha, u32 flags) {
    sprite_draw_params(make_params(static_cast<s32>(picture), x, y, depth, scale_x, scale_y, 0, alpha, flags));
}

void sprite_draw_number(u32 value, s32 digits, s32 x_step, u32 first_picture, f32 x, f32 y, f32 depth, f32 scale_x,
                        f32 scale_y, f32 alpha, u32 flags) {
    draw_digits(value, digits, x_step, first_picture, x, y, depth, scale_x, scale_y, alpha, flags, false);
}

void sprite_draw_number_trim(u32 value, s32 digits, s32 x_step, u32 first_picture, f32 x, f32 y, f32 depth,
                             f32 scale_x, f32 scale_y, f32 alpha, u32 flags) {
    draw_digits(value, digits, x_step, first_picture, x, y, depth, scale_x, scale_y, alpha, flags, true);
}

void sprite_queue(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, u32 colour, u32 flags, s16 layer) {
    // A layer outside 0..3 would link past the heads: it goes to the nearest layer.
    const u32 l = layer < 0 ? 0u : layer >= s16(sprite_queue_layers) ? sprite_queue_layers - 1 : u32(layer);
    if (g_pool_used >= sprite_queue_size) {
        ++g_dropped;
        return;
    }
    queue_record& r = g_pool[g_pool_used++];
    r.params = make_params(static_cast<s32>(picture), x, y, depth, scale_x, scale_y, colour, 1.0f, flags | sprite_queue_flags);
    r.params.layer = static_cast<s16>(l);
    r.active = 1;
    r.next = g_heads[l].next;
    g_heads[l].next = &r;
}

void sprite_queue_reset() {
    for (u32 i = 0; i < sprite_queue_layers; ++i) {
        g_heads[i].active = 0;
        g_heads[i].next = i + 1 < sprite_queue_layers ? &g_heads[i + 1] : nullptr;
    }
    g_pool_used = 0;
    g_dropped = 0;
}

void sprite_queue_draw() {
    // Before the first reset the heads are unlinked: head 0 alone, nothing drawn.
    for (const queue_record* r = &g_heads[0]; r; r = r->next)
        if (r->active) sprite_draw_params(r->params);
}

u32 sprite_queue_dropped() { return g_dropped; }

void sprite_reset_draw_options() { tex_set_draw_options(nullptr, 0); }
