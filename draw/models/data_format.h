// The engine data files (MDB, CDB, CMB, LDB, LMB, MTB, SCB) as they lie on disk: one
// container and the records of every format, little-endian, fixed width. The loaders and the
// fixture writer (tools/fixtures/data_file_writer.h) both read this header, so a field's place
// is written down once.
//
// Container: a 32-byte header, then the body packed with the kernel's LZSS (4096-byte window
// from 4078). Unpacked, byte n of the body stands for file offset 32 + n. Every address the
// body stores is such a file offset ("stored pointer"): bit 0 is a flag nobody reads, 0 is
// null (so nothing a pointer names can start at an odd offset). A stored pointer names a
// record only when the record lies wholly inside the body and starts on a 4-byte boundary
// (strings: any even offset, with their NUL inside the body).
//
// Where the format leaves a field open, this header fixes it:
// - The item table's third array holds one reserved word per item.
// - Object records carry their transform, links, flags, bone index, skinning lists, name and id
//   step at the offsets below; the stored pointers sit at +0, +40, +44, +48, +60, +68, +76, +84.
// - A bone object (flag 0x10) takes its bone matrix from the hierarchy's bone-matrix table at
//   its bone index (the word after its flags); the index must lie inside that table.
// - Part descriptors keep the material; part data keep the vertices: raw vertices at +12
//   (count x the kind's stream-0 stride), a raw second texture-coordinate stream at +16
//   (count x 8), an optional name at +20. A packed part's +12 points to a 48-byte block header
//   whose chunk chain follows it (word 12 of the vertex data).
// - A texture pair is {texture id, format word}: bits 16-19 of the format word choose the
//   single-texture function.
// - An MTB shape channel: word 1 the shape count n, word 2 the shape block; in the block +4 the
//   base mesh (a mesh record), +8 the target count (n - 1) and from +12 the n - 1 targets
//   {delta set, reserved}; a delta set is {part count, delta lists}.
// - MDB3 files are read exactly as MDB4 files: the library makes no difference between them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dataformat {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using s16 = std::int16_t;
using u32 = std::uint32_t;
using s32 = std::int32_t;
using f32 = float;

inline constexpr u32 kHeaderSize = 32;
inline constexpr u32 kRecordAlignment = 4;

struct FileHeader {
    char magic[4];      // "MDB4", "MDB3", "CDB0", "CMB0", "LDB0", "LMB0", "MTB3", "SCB1", "SCB0"
    u32 table;          // stored pointer to the item table; bit 0 ignored; 0 refuses the file
    u32 body_size;      // bytes of the unpacked body
    u32 file_size;      // bytes of the whole file: the packed body is file_size - 32 long
    u32 reserved[4];    // kept with the loaded block, never read
};
static_assert(sizeof(FileHeader) == kHeaderSize && offsetof(FileHeader, table) == 4 &&
              offsetof(FileHeader, body_size) == 8 && offsetof(FileHeader, file_size) == 12);

struct ItemTable {
    u32 items;          // -> count stored pointers to the items
    u32 names;          // -> count stored pointers to NUL-terminated names (entries may be 0)
    u32 extra;          // -> count reserved words, or 0
    u32 count;
};
static_assert(sizeof(ItemTable) == 16);

// Cameras (CDB item) and lights (LDB item).
struct CameraRecord {
    f32 position[3], target[3], roll, fov, near_z, far_z;
};
static_assert(sizeof(CameraRecord) == 40);

struct LightRecord {
    u32 type;           // 0 directional
    f32 position[3], direction[3], colour[3];
};
static_assert(sizeof(LightRecord) == 40);

// Motions (CMB, LMB and MTB items): tracks indexed by object id (MTB) or the one channel set of
// a camera or light motion (track 0).
struct MotionRecord {
    u32 frame_count;
    u32 track_count;
    u32 tracks;         // -> track_count TrackRecords
};
static_assert(sizeof(MotionRecord) == 12);

struct TrackRecord {
    u32 mask;           // one channel per set bit, in increasing bit order
    u32 channels;       // -> popcount(mask) ChannelRecords; 0 clears the mask
};
static_assert(sizeof(TrackRecord) == 8);

struct ChannelRecord {
    s32 word0;          // rotation channels: negative when the keys are compressed
    u32 key_count;      // shape channels (MTB bit 5): the shape count n
    u32 keys;           // -> key_count keys (shape channels: the shape block)
    u32 word3;
};
static_assert(sizeof(ChannelRecord) == 16 && offsetof(ChannelRecord, keys) == 8);

// Key sizes as the tracks read them.
inline constexpr u32 kVectorKeySize = 16;       // s32 frame, 3 f32
inline constexpr u32 kScalarKeySize = 8;        // s32 frame, f32
inline constexpr u32 kStepKeySize = 8;          // s32 frame, u32
inline constexpr u32 kQuaternionKeySize = 20;   // s32 frame, x, y, z, w
inline constexpr u32 kCompressedKeySize = 10;   // s16 frame, x, y, z, w in 1/32768

// Model motion channel bits.
inline constexpr u32 kChannelTranslation = 0x1;
inline constexpr u32 kChannelRotation = 0x2;
inline constexpr u32 kChannelScaling = 0x4;
inline constexpr u32 kChannelShape = 0x20;
inline constexpr u32 kChannelShapeIndex = 0x40;
inline constexpr u32 kChannelVisibility = 0x400;

struct ShapeBlockRecord {
    u32 word0;          // not read
    u32 base_mesh;      // -> MeshRecord whose parts give the base vertices
    u32 target_count;   // n - 1 for a channel of n shapes
    // then target_count ShapeTargetRecords
};
static_assert(sizeof(ShapeBlockRecord) == 12);

struct ShapeTargetRecord {
    u32 delta_set;      // -> DeltaSetRecord
    u32 reserved;
};
static_assert(sizeof(ShapeTargetRecord) == 8);

struct DeltaSetRecord {
    u32 part_count;
    u32 lists;          // -> part_count DeltaListRecords, one per part in part order
};
static_assert(sizeof(DeltaSetRecord) == 8);

struct DeltaListRecord {
    u32 header;         // bits 4-7: the scale exponent e (deltas count 1 / 2^e)
    u32 count;
    u32 deltas;         // -> count DeltaRecords
    u32 reserved;
};
static_assert(sizeof(DeltaListRecord) == 16 && offsetof(DeltaListRecord, deltas) == 8);

struct DeltaRecord {
    u16 vertex;         // below the part's vertex count
    s16 dx, dy, dz;
};
static_assert(sizeof(DeltaRecord) == 8);

// Models (MDB item): a hierarchy record, its objects linked by first child and next sibling.
struct HierarchyRecord {
    u32 root;                // -> the first top-level ObjectRecord
    u32 file_word;           // copied into the loaded hierarchy's fourth word
    u32 bone_matrix_count;
    u32 bone_matrices;       // -> bone_matrix_count row-major 4x4 f32 matrices (64 bytes each)
    u32 has_box;             // nonzero: box holds the model's bounding box
    u32 reserved;
    u32 mesh_count;          // what a loader counts: meshes met (written by tools, not read)
    u32 part_count;          // and the sum of their part counts (not read)
    f32 box[8];              // x0, x1, y0, y1, z0, z1, two unused
};
static_assert(sizeof(HierarchyRecord) == 64 && offsetof(HierarchyRecord, bone_matrices) == 12 &&
              offsetof(HierarchyRecord, box) == 32);

struct ObjectRecord {
    u32 mesh;                // -> MeshRecord, 0 for none
    f32 position[3];
    f32 rotation[3];         // x, y, z angles in radians
    f32 scaling[3];
    u32 box;                 // -> 8 f32 (x0, x1, y0, y1, z0, z1, two unused), 0 for none
    u32 first_child;         // -> ObjectRecord
    u32 next_sibling;        // -> ObjectRecord
    u32 flags;               // object flags as the library keeps them (derived bits recomputed)
    u32 bone_index;          // bone objects: their matrix in the hierarchy's bone-matrix table
    u32 bone_ids;            // -> bone_count u32 object ids (skinned meshes), below 512
    u32 bone_count;
    u32 weights;             // -> weight_count WeightRecords (envelope type 1)
    u32 weight_count;
    u32 name;                // -> NUL-terminated name, not read by drawing
    u32 id_step;             // added to the running id before this object takes it
    u32 user;                // -> 16 bytes kept for tools, not read
    u32 reserved[2];
};
static_assert(sizeof(ObjectRecord) == 96 && offsetof(ObjectRecord, box) == 40 &&
              offsetof(ObjectRecord, first_child) == 44 && offsetof(ObjectRecord, next_sibling) == 48 &&
              offsetof(ObjectRecord, flags) == 52 && offsetof(ObjectRecord, bone_index) == 56 &&
              offsetof(ObjectRecord, bone_ids) == 60 && offsetof(ObjectRecord, weights) == 68 &&
              offsetof(ObjectRecord, name) == 76 && offsetof(ObjectRecord, user) == 84);
inline constexpr u32 kObjectUserSize = 16;
inline constexpr u32 kBoxSize = 32;
inline constexpr u32 kMatrixSize = 64;

struct WeightRecord {
    s32 index[4];            // into the object's bone id list; the first always valid, a
                             // negative one among the other three ends the record
    f32 weight[4];
};
static_assert(sizeof(WeightRecord) == 32);

struct MeshRecord {
    u32 part_count;
    u32 descriptors;         // -> part_count PartDescriptorRecords
    u32 part_data;           // -> part_count PartDataRecords
};
static_assert(sizeof(MeshRecord) == 12);

struct PartDescriptorRecord {
    u32 colour;              // A8R8G8B8 material colour
    u32 words[3];            // not read by drawing
    f32 shininess;           // 0.0 with material flag 0x20 draws with 32.0
    u32 material_flags;
    u32 texture_count;
    u32 textures;            // -> texture_count TexturePairRecords
};
static_assert(sizeof(PartDescriptorRecord) == 32 && offsetof(PartDescriptorRecord, textures) == 28);

struct TexturePairRecord {
    u32 id;                  // entry of the current texture list
    u32 format;              // bits 16-19 choose the single-texture function
};
static_assert(sizeof(TexturePairRecord) == 8);

// Part data flags.
inline constexpr u32 kPartDeviceBuffers = 0x1;
inline constexpr u32 kPartStateBit = 0x2;
inline constexpr u32 kPartSecondKind = 0x4;
inline constexpr u32 kPartStrip = 0x8;
inline constexpr u32 kPartPacked = 0x40;
inline constexpr u32 kPartSecondStream = 0x800;

struct PartDataRecord {
    u32 flags;
    u32 vertex_count;        // raw parts; packed parts count their chunks
    u32 reserved0;
    u32 vertices;            // -> raw vertices, or a packed block (48-byte header, then chunks)
    u32 second;              // -> raw second stream (vertex_count x 8), or 0
    u32 name;                // -> NUL-terminated name, or 0; not read by drawing
    u32 reserved1[2];
};
static_assert(sizeof(PartDataRecord) == 32 && offsetof(PartDataRecord, vertices) == 12 &&
              offsetof(PartDataRecord, second) == 16 && offsetof(PartDataRecord, name) == 20);

// Packed vertex chunks: a 16-byte header word group, 48 more bytes (word 8 of the chunk holds
// the vertex count in its low 15 bits), then the streams from +64. The next chunk starts
// 16 + length x 16 bytes after this one.
inline constexpr u32 kPackedBlockHeader = 48;
inline constexpr u32 kChunkStreams = 64;
inline constexpr u32 kChunkCountWord = 8;
inline constexpr u32 kChunkMore = 1;
inline constexpr u32 kChunkLast = 6;
inline constexpr u32 chunkLength(u32 header) { return header & 0xFFFF; }
inline constexpr u32 chunkKind(u32 header) { return (header >> 28) & 7; }
inline constexpr u32 chunkHeader(u32 length, u32 kind) { return (length & 0xFFFF) | (kind & 7) << 28; }

// The gaps between a chunk's streams: 4 bytes after each stream, 12 after the second.
inline constexpr u32 streamGapAfter(u32 stream_index) { return stream_index == 1 ? 12 : 4; }

// Scene bundles (SCB item): SCB1 names one file of each kind; SCB0 names several camera and
// light files through arrays of name pointers.
struct BundleRecord {
    u32 frame_count;
    f32 value;               // kept, not used by the library
    u32 camera_count;        // SCB0: number of camera files (entries of cdb and cmb)
    u32 cdb;                 // SCB1: -> name; SCB0: -> camera_count name pointers
    u32 cmb;
    u32 light_count;         // SCB0: number of light files (entries of ldb and lmb)
    u32 ldb;
    u32 lmb;
    u32 hierarchy_count;
    u32 mdb;                 // -> names
    u32 mtb;
    u32 bmr;
};
static_assert(sizeof(BundleRecord) == 48 && offsetof(BundleRecord, cdb) == 12 && offsetof(BundleRecord, ldb) == 24 &&
              offsetof(BundleRecord, mdb) == 36 && offsetof(BundleRecord, bmr) == 44);

}  // namespace dataformat
