// Picture groups: the packed texture files that hold the game's 2D pictures, loaded and
// unloaded through the resource queue one picture per step. Which groups exist and what they
// hold is picture_content.h; drawing the pictures is sprites.h.
#pragma once

#include "sprites.h"
#include "wq_types.h"

struct picture_record;
struct res_job;

// Group states.
enum : u8 {
    picture_group_unloaded = 0,
    picture_group_loading = 3,
    picture_group_loaded = 4,
};

// The shared work buffer the loaded item is copied into before it is unpacked; a larger item
// is refused with a trace.
constexpr u32 picture_work_buffer_size = 0x40000;

// Resource job handlers (resource_queue.h: res_job_done when finished, else step again).
s32 picture_job_load_group(res_job& job);     // type 6: request, copy, unpack, one picture a step
s32 picture_job_unload_group(res_job& job);   // type 7; resident groups stay

// Groups 557 or 558 (by user-data byte 2), then 356, loaded at once with the keep flag, so
// their textures are permanent. Called when the model bank starts.
void picture_load_resident_groups();
// Releases one picture's texture of a loaded group that is not resident.
void sprite_release_picture(u32 group, u32 index);

// After the counted textures were dropped (res_release_all): every loaded group that lost a
// picture's texture is unloaded, so that the next request makes its pictures again. Groups
// whose textures are permanent stay loaded.
void picture_groups_drop_released();

u8 picture_group_state(u32 group);            // 0 for a group number past the table
u32 picture_group_is_resident(u32 group);     // 439, 454..464 and 520..542
void picture_groups_reset_for_test();         // every group unloaded, its pictures forgotten

// A picture's group and texture-table entry: 1 when the id names a picture of this data.
u32 picture_lookup_id(s32 picture, u32* out_group, u32* out_entry);

// The record table of a group and its length; null when the group holds nothing.
const picture_record* picture_group_records(u32 group, u32* out_count);
const char* picture_group_name(u32 group);    // null when the group holds nothing

// Checks a record against its group's unpacked bytes: a positive size, a format that makes a
// texture, pixel data that lies whole inside the bytes, and an entry inside the texture table
// of `entries`. Used before each picture is made, and by the fuzz target.
bool picture_record_fits(const picture_record& record, u32 data_size, u32 entries);
// Unpacks a group file (a packed item) into a block of its declared size + 32 from the task
// heap, aligned to 32: the aligned data and its decoded size, the block to free with
// task_free_block; null (traced) when the item is damaged or there is no room.
u8* picture_group_unpack(const void* item, u32 item_size, void** out_block, u32* out_size);
