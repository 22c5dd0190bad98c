// The pool's mesh block, built once from the shape the data pack's pool model is written from.
#include "pack_water_mesh_content.h"

namespace {
const std::array<u8, pack_water_block_size> g_block = pack_water_mesh_block();
} // namespace

const u8* g_pack_water_mesh = g_block.data();
u32 g_pack_water_mesh_size = pack_water_block_size;
