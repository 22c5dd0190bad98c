// The texture table: every texture the game makes for pictures, glyphs and models, in numbered
// entries. An entry is made the first time something needs it and counted by its users, so
// picture groups and models that share a texture keep it alive; entries made while the keep
// flag is set are permanent (count -1) and survive a counted release. The table also turns a
// picture draw record into a renderer sprite (alpha, blending, mirroring, tint).
//
// Handles are pointer-sized. Main thread only.
#pragma once

#include "wq_types.h"

struct WqBmrChip;
struct WqBmrImage;
struct picture_record;

// A picture as the sprite layer draws it.
struct sprite_params {
    s32 picture;               // picture id, or texture-table index for the slot calls
    f32 x, y;                  // screen, in 640 x 480 units
    f32 depth;
    f32 scale_x, scale_y;
    f32 u0, v0, u1, v1;        // texture rectangle
    u32 colour;                // turns the quad: the renderer sprite's rotation (angle16)
    f32 alpha;
    s32 blend;                 // -1 plain, 0 opaque, 2 always blended, others blended when alpha <= 1
    u32 flags;                 // 0x10 mirror in x, 0x20 in y, 0x2000 the render tint; others to the renderer
    s16 layer;                 // the sprite queue's
};

constexpr u32 tex_flag_mirror_x = 0x10;
constexpr u32 tex_flag_mirror_y = 0x20;
constexpr u32 tex_flag_tint = 0x2000;

// Bytes a table of n entries takes in its block: handles, images, counts, sizes, each array
// on a 16-byte boundary. The block itself starts on one.
constexpr u64 tex_table_round16(u64 n) { return (n + 15) & ~u64(15); }
constexpr u64 tex_table_block_size(u32 n) {
    return tex_table_round16(u64(n) * sizeof(void*)) * 2 + tex_table_round16(u64(n) * 4) + tex_table_round16(u64(n) * 4);
}
// Places the arrays in the block and clears them: 1, or 0 when the block is null or too small
// (the table is then empty: every entry reads as empty and nothing is made).
u32 tex_table_init(void* block, u64 block_size, u32 n);
u32 tex_table_count();

WqBmrChip* tex_get_handle(u32 entry);     // null for an empty entry or an index past the table
s32 tex_get_count(u32 entry);             // 0 empty, -1 permanent, else the users
u32 tex_get_width(u32 entry);
u32 tex_get_height(u32 entry);

void tex_set_keep(u32 flag);              // while set, new entries are permanent
// While set, model textures take their pixels from the provider instead of the model's
// texture data (glyph models): the pixel data for the record and its size, or null.
using tex_pixel_provider = const void* (*)(const picture_record& record, u32* out_size);
void tex_set_pixel_provider(tex_pixel_provider provider);
void tex_set_draw_options(const void* pointer, u32 options);   // bit 0: sprites always opaque

// Pictures of a picture group. The record's pixels are base + its offset, inside base_size.
void tex_make_picture(u32 record_index, const picture_record* records, u32 record_count, const void* base,
                      u32 base_size);
void tex_release_picture(u32 record_index, const picture_record* records, u32 record_count);

// Model textures: every part's texture reference that is still a record index is resolved to
// its entry (made when empty) and becomes model_texture_resolved | entry (model_data.h); a part
// whose texture could not be made keeps its record index and holds no user. The model must have
// passed model_data_validate. 1 when the part chain ends on a non-zero word, 0 on a zero word.
u32 tex_make_model_textures(u8* model, const picture_record* records, u32 record_count, const void* base,
                            u32 base_size);
// The model's queued draws are dropped, then each resolved entry loses one user.
u32 tex_release_model_textures(u8* model);

void tex_release_all();       // every loaded entry released and cleared
void tex_release_counted();   // counted entries only: permanent ones stay

// A picture draw record to a renderer sprite of the entry (bit 31 ignored): nothing for an
// empty entry.
void tex_draw_sprite(const sprite_params& params, u32 entry);
