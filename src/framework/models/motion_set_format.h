// Motion-set files of "MOT.HAB", as the game reads them and tools/content writes them, so that
// the two cannot drift apart. Little-endian throughout.
//
//   +0   u32 offset of each motion of the set, from the file start, in the order of the set's
//        motion list (model_bank_tables.h); the list gives the count
//   ...  the motions, each on a 4-byte boundary; a motion runs from its offset to the next
//        motion's offset (the last one to the end of the file)
//
// A motion: a motion_header, then record_count records:
// - kind frames: data frames of motion_frame_size(bone_count) bytes each: f32 root x, y, z,
//   then an i16 angle16 triple (x, y, z) per bone, bone b at byte 12 + 6b, padded to 4 bytes.
//   A motion of N motion frames (its frame count in the tables) stores motion_data_frames(N)
//   data frames: frame f shows data frame f / 2, odd frames lie halfway.
// - kind entries: 20-byte motion_entry records (a position and three angles each).
// - kind tree: the keys of a model tree (src/stage/props/model_tree.h), bone_count its channels
//   (1..255; a tree outgrows the frames' bone cap), each key motion_tree_key_size(channels)
//   bytes: the channels' positions (three f32 each), then their i16 angle16 triples, padded to
//   4 bytes. A tree motion of N frames holds at least motion_data_frames(N) keys (trees show
//   half keys; a tree that shows a key a frame reads only the keys that are there).
//
// The set file is checked whole when it is loaded (motion_set_check, motion_bank.h): offsets
// rising inside the file, every motion's records inside its own bytes, every frame motion
// holding the data frames its frame count needs, every tree motion the keys it needs. Only a set that passed is handed out.
#pragma once

#include <cstddef>

#include "wq_types.h"

struct motion_header {
    u16 record_count;   // data frames, or entries
    u8 bone_count;      // bones of each data frame, channels of each tree key; 0 for an entry motion
    u8 kind;            // motion_kind_frames, motion_kind_entries or motion_kind_tree
};
static_assert(sizeof(motion_header) == 4);
static_assert(offsetof(motion_header, bone_count) == 2);
static_assert(offsetof(motion_header, kind) == 3);

enum : u8 {
    motion_kind_frames = 0,
    motion_kind_entries = 1,
    motion_kind_tree = 2,
};

// The start of a data frame; the bones' angle triples follow at +12.
struct motion_frame_root {
    f32 x, y, z;
};
static_assert(sizeof(motion_frame_root) == 12);
constexpr u32 motion_frame_angles_offset = 12;

struct motion_entry {
    f32 x, y, z;
    s16 angle_x, angle_y, angle_z;
    u16 reserved;
};
static_assert(sizeof(motion_entry) == 20);
static_assert(offsetof(motion_entry, angle_x) == 12);

constexpr u32 motion_max_bones = 64;           // a bone record per bone id; no tree comes near it
constexpr u32 motion_set_file_max = 8u << 20;  // no set of the game comes near it

constexpr u32 motion_frame_size(u32 bones) { return (12u + 6u * bones + 3u) & ~3u; }
// Data frames 0 .. N/2 rounded up: an odd N shows data frame N/2 + 1 at its last frame.
constexpr u32 motion_data_frames(s32 frame_count) { return frame_count <= 0 ? 1u : (u32(frame_count) + 1u) / 2u + 1u; }
static_assert(motion_data_frames(69) == 36 && motion_data_frames(16) == 9 && motion_data_frames(0) == 1);
constexpr u32 motion_tree_key_size(u32 channels) { return (channels * 18u + 3u) & ~3u; }
constexpr u32 motion_record_size(u32 kind, u32 bones) {
    if (kind == motion_kind_entries) return u32(sizeof(motion_entry));
    return kind == motion_kind_tree ? motion_tree_key_size(bones) : motion_frame_size(bones);
}
