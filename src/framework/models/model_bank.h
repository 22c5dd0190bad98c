// The model bank: model slots by model id (1..10272), model groups loaded whole from their
// packs in "POL.HAB" with their texture files in "TEX.HAB", single models loaded alone, and the
// resident models that every reset keeps. Loads and unloads run as resource jobs. The pack
// layout is model_pack_format.h, the groups model_bank_tables.h; the motion-set bank is
// motion_bank.h.
//
// Untrusted data: a pack or texture item is copied into the load scratch buffer only when it
// fits (a group that does not fit fails its job); every directory word is checked before a
// model is reached, and every part-chain model passes model_data_validate before it is
// registered, textured or drawn. Blocks are the bank's own (kernel pool), so freeing the task
// heap never pulls model data from under a slot. Main thread only.
#pragma once

#include "motion_bank.h"
#include "wq_types.h"

struct res_job;

// Resource job handlers (resource_queue.h: res_job_done when finished, else step again).
s32 model_job_load(res_job& job);           // types 0 and 1: one model alone
s32 model_job_unload(res_job& job);         // type 2: a model loaded alone
s32 model_job_load_group(res_job& job);     // type 3
s32 model_job_unload_group(res_job& job);   // type 4
s32 model_job_unload_all(res_job& job);     // type 5

// The model's entry in the model kind table; 0x102 asks for a kind-0 load (job type 0).
u32 model_kind(u32 model_id);
// The model-to-group map: the group whose pack holds the model (the first listed), or
// model_group_none. Area scenery loads a model of a group numbered 258 or more by itself.
constexpr u32 model_group_none = 0xFFFF;
u32 model_group_of(u32 model_id);

// Group requests with the bank's group substitutions: a group may be replaced by another, be
// ignored, or bring model requests of its own. They queue through the resource queue.
void model_group_request(u32 group);
void model_group_request_unload(u32 group);

// Drawing: nothing for id 0, an id above 10272, or a slot that is not a loaded part chain.
void model_draw(u32 model_id);                                // lit by renderer lights 0-1
void model_draw_alpha(u32 model_id, f32 alpha);               // translucent
void model_draw_alt_lights(u32 model_id);                     // lit by renderer lights 2-3
void model_draw_alt_lights_alpha(u32 model_id, f32 alpha);
void model_update_envmap(u32 model_id);
// The bounding sphere of a loaded part-chain model (x, y, z, radius), else (0, 0, 0, -1).
void model_get_bounds(u32 model_id, f32 out[4]);
u8* model_get_handle(u32 model_id);          // the data of a loaded part-chain model, else null
u32 model_get_size(u32 model_id);            // its bytes (what the handle may be read to), else 0

// Slot flags: bit 15 loaded, bit 0 a part chain, bits 1-3 the load state.
enum : u32 {
    model_slot_drawable = 0x8000,
    model_slot_part_chain = 0x1,
    model_slot_state_mask = 0xE,
    model_slot_loading_alone = 2,
    model_slot_loaded_alone = 4,     // owns its block
    model_slot_loading_group = 6,
    model_slot_loaded_group = 8,
};
u32 model_slot_flags(u32 model_id);          // 0 for a bad id
u32 model_slot_loaded(u32 model_id);         // bit 15 of the slot's flags: 1 when loaded, else 0

// Releases a slot: its textures (part chains), bit 15, its link, its block, its load state and
// handle. model_release_slot releases the textures only when asked and clears the handle only
// when the slot owned a block.
void model_release(u32 model_id);
void model_release_slot(u32 model_id, u32 with_textures);
// Puts a part-chain model of size bytes into a slot without a load state, as loaded alone: a
// copy in its own block, checked, registered, its textures made from its group's texture
// records (through the texture table's pixel provider when one is set, else from
// texture_data). No archive access. Nothing happens when the model is refused.
void model_load_now(u32 model_id, const u8* data, u32 size, const void* texture_data);

// Group state: 0 none, 3 loading, 4 loaded.
u32 model_group_state(u32 group);
u32 model_resident_group(u32 group);           // 1 for groups 236 and 237
u32 model_resident_picture_group(u32 group);   // 1 for the 35 resident picture groups

// Load-time adjustments of a model's parts (each walks the part chain of checked data).
void model_parts_set_flag_2000(u8* data);              // pass word 2 | 0x2000
void model_set_colour(u8* data, f32 r, f32 g, f32 b);
void model_parts_set_value(u8* data, f32 value);       // the part colour's alpha
void model_parts_set_flag_100000(u8* data);            // pass word 2: class 1 becomes class 2
void model_parts_set_top_bits(u8* data);               // pass word 2's top 6 bits: 0x94000000
void model_parts_set_state_word(u32 model_id);         // pass word 3 = 0x20082464

void res_reset_models();        // at every scene change: the bank back to the resident models
void model_bank_draw_reset();   // system reset: texture table, renderer light slots, tint and ambient
void model_bank_start();        // system reset: the bank emptied, the resident models loaded
void model_bank_clear();        // every slot and group forgotten (blocks are not freed)
void model_bank_free_all();     // every block of a listed model or group freed
void model_bank_shutdown();     // everything freed, the resident pack too

// Preload lists of a stage start: the resident model groups and picture groups.
u32 model_preload_count();
s32 model_preload_group(u32 index);     // -1 beyond the list
u32 picture_preload_count();
s32 picture_preload_group(u32 index);   // -1 beyond the list

// Checks an unpacked pack of model_count models: model_pack_ok or a model_pack_error_ code.
s32 model_pack_check(const void* pack, u32 size, u32 model_count);
// A hierarchy model's node at an offset from its data: null for 0, or when the node does not
// lie whole inside the model's size bytes, or is unaligned.
const void* model_hierarchy_node_at(const u8* data, u32 size, u32 offset);

// Test seam: called with every model draw asked for (its name, the id, the alpha; 1 for the
// opaque draws), drawn or not, so that rules tests can see what they asked for. Null: none.
using model_draw_watch = void (*)(const char* call, u32 model_id, f32 alpha);
void model_bank_set_draw_watch_for_test(model_draw_watch watch);

// Test seam: a group of the test's own takes its place in the tables (its model ids then
// belong to it; the definition must outlive its use); null restores the program's tables.
struct model_group_def;
void model_bank_define_group_for_test(const model_group_def* def);

// Test seam: the load scratch buffer's limit (0 restores the buffer's size).
void model_bank_set_scratch_limit_for_test(u32 bytes);
u32 model_bank_scratch_size();
