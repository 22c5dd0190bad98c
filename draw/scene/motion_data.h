// Camera and light motions as they lie in memory once the data-file loader has built them.
// A motion handle (WqMotion) is the address of one of these records.
#pragma once

#include <bit>

#include "key_tracks.h"
#include "wq_types.h"

// The animated channels of a motion: one descriptor per set mask bit, in bit order.
struct ChannelSet {
    u32 mask;
    const ChannelDescriptor* descriptors;
};

// Camera motion: bit 0 position, 1 target (vector tracks), 2 roll, 3 field of view, 4 near,
// 5 far (scalar tracks). The first two words belong to the data-file format.
struct CameraMotion {
    u32 word0;
    u32 word1;
    const ChannelSet* channels;
};

// Light motion: bit 0 position, 1 direction, 2 colour, all vector tracks. The first two
// words belong to the data-file format.
struct LightMotion {
    u32 word0;
    u32 word1;
    const ChannelSet* channels;
};

enum : u32 {
    CAMERA_CHANNEL_POSITION = 0, CAMERA_CHANNEL_TARGET, CAMERA_CHANNEL_ROLL, CAMERA_CHANNEL_FOV,
    CAMERA_CHANNEL_NEAR, CAMERA_CHANNEL_FAR,
};
enum : u32 { LIGHT_CHANNEL_POSITION = 0, LIGHT_CHANNEL_DIRECTION, LIGHT_CHANNEL_COLOUR };

// The descriptor of channel `bit`, found by counting the set bits below it; null when the bit
// is clear or the set has no descriptors.
inline const ChannelDescriptor* channelFor(const ChannelSet* set, u32 bit) {
    if (!set || !set->descriptors || bit >= 32 || !((set->mask >> bit) & 1)) return nullptr;
    return set->descriptors + std::popcount(set->mask & ((1u << bit) - 1));
}
