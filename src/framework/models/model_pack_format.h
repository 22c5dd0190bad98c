// Model packs of "POL.HAB", as the game reads them and tools/content writes them, so that the
// two cannot drift apart. A pack is stored as a packed item (lz_stream.h); unpacked it is:
//
//   +0   a directory of (models + 1) entries of 8 bytes, one per model of the group in the order
//        of the group's model list (model_bank_tables.h), the last one giving the end
//   ...  the models' bytes; model i runs from entry i's start to entry i + 1's start
//
// A model's data (its handle) lies at its entry's data offset, inside its own bytes. Part-chain
// models are model_data.h models; a hierarchy model is a tree of nodes whose links are 32-bit
// offsets from the model's data, reached only through model_hierarchy_node_at, which checks
// each one against the model's bytes (the offsets are never turned into addresses in place).
#pragma once

#include <cstddef>

#include "wq_types.h"

struct model_pack_entry {
    u32 start;         // bits 0-30: the start of the model's bytes; bit 31: a hierarchy
    u32 data_offset;   // the model's data, from the pack start
};
static_assert(sizeof(model_pack_entry) == 8);
static_assert(offsetof(model_pack_entry, data_offset) == 4);

constexpr u32 model_pack_hierarchy_bit = 0x80000000u;
constexpr u32 model_pack_start_mask = 0x7FFFFFFFu;
constexpr u32 model_pack_alignment = 32;   // the writer puts every model on this boundary

// A hierarchy node; offsets are from the model's data start, 0 = none.
struct model_hierarchy_node {
    u32 mesh;          // a model_hierarchy_mesh
    u32 child;         // the first child node
    u32 next;          // the next sibling node
};
static_assert(sizeof(model_hierarchy_node) == 12);

struct model_hierarchy_mesh {
    u32 first;         // the mesh's two data blocks
    u32 second;
};
static_assert(sizeof(model_hierarchy_mesh) == 8);

// Why a pack was refused.
enum : s32 {
    model_pack_ok = 0,
    model_pack_error_size = -1,        // shorter than its directory
    model_pack_error_directory = -2,   // a start inside the directory, past the end, unaligned or not rising
    model_pack_error_data = -3,        // a data offset outside its model's bytes or unaligned
};
