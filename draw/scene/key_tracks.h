// Key tracks of motions and their evaluation at a fractional frame. Camera, light and model
// motions all keep their animated values as tracks described by a ChannelDescriptor.
#pragma once

#include <cstddef>

#include "wq_types.h"

struct ChannelDescriptor {
    s32 word0;          // rotation tracks: negative when the keys are compressed
    u32 key_count;
    const void* keys;   // key records in frame order
    u32 word3;          // belongs to the data-file format
};
static_assert(offsetof(ChannelDescriptor, key_count) == 4 && offsetof(ChannelDescriptor, keys) == 8);

struct VectorKey { s32 frame; f32 v[3]; };
struct ScalarKey { s32 frame; f32 value; };
struct StepKey { s32 frame; u32 value; };
struct QuaternionKey { s32 frame; f32 q[4]; };  // x, y, z, w
static_assert(sizeof(VectorKey) == 16 && offsetof(VectorKey, v) == 4);
static_assert(sizeof(ScalarKey) == 8 && offsetof(ScalarKey, value) == 4);
static_assert(sizeof(StepKey) == 8 && offsetof(StepKey, value) == 4);
static_assert(sizeof(QuaternionKey) == 20 && offsetof(QuaternionKey, q) == 4);

// Compressed quaternion keys are 10 bytes: i16 frame, then x, y, z, w as i16 in 1/32768 units.
inline constexpr std::size_t kCompressedKeySize = 10;
inline constexpr f32 kCompressedUnit = 3.0517578e-05f;

// Each returns false, leaving out untouched, when the track has no keys or no key pointer:
// the caller keeps whatever value it had.
bool trackVector(const ChannelDescriptor& track, f32 time, f32 out[3]);
bool trackScalar(const ChannelDescriptor& track, f32 time, f32& out);
bool trackStep(const ChannelDescriptor& track, f32 time, u32& out);
bool trackQuaternion(const ChannelDescriptor& track, f32 time, f32 out[4]);  // compressed when word0 < 0

// Spherical interpolation along the shorter arc; linear when the two are within 0.001 of
// each other. The result is not normalised. out may alias q0 or q1.
void slerpQuaternion(const f32 q0[4], const f32 q1[4], f32 fraction, f32 out[4]);
